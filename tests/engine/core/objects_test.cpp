// Handles, lookups, transforms and cloning.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

// It does not derive from Component, so finding it on an object means reaching a component's
// second base rather than walking up its component bases.
class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual int Hits() const = 0;
};

// With two bases, the IHittable part lies at a different address from the Component part, so a
// lookup must adjust the pointer it returns.
class Target : public Component, public IHittable {
 public:
  int hits = 0;
  int Hits() const override { return hits; }
  REFLECTED(Target);
};
REFLECT_TYPE(Target) { type.Field("hits", &Target::hits); }

class Linker : public Component {
 public:
  // The four reflected fields cover the cases a clone must tell apart: a reference into the cloned
  // tree, one out of it, one to the owner itself, and a list that mixes them.
  Ref<Target> inside;
  Ref<Target> outside;
  Ref<GameObject> self;
  std::vector<Ref<Transform>> points;
  // It is left out of the type's registration below, so a clone keeps the default of 0 whatever
  // the original holds.
  float notReflected = 0;
  REFLECTED(Linker);
};
REFLECT_TYPE(Linker) {
  type.Field("inside", &Linker::inside)
      .Field("outside", &Linker::outside)
      .Field("self", &Linker::self)
      .Field("points", &Linker::points);
}

/// A class the lookups have not met before its first test: its interface sits at another address.
class SpecialTarget final : public Target {};

using ObjectsTest = Testing::WorldTest;

TEST_F(ObjectsTest, RefsReadNullOnceTheObjectIsFreed) {
  GameObject* object = GameObject::Create("x");
  Ref<GameObject> ref(object);
  // The same component is held through its class and through its interface, so both kinds of
  // handle are checked once the owner is freed.
  Ref<Target> target(object->AddComponent<Target>());
  Ref<IHittable> asInterface(object->GetComponent<IHittable>());
  ASSERT_TRUE(asInterface);
  Destroy(object);
  EXPECT_TRUE(ref) << "destroying waits for the end of the frame";
  // Running one frame is what frees the object; until then the handles still reach it.
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(asInterface, nullptr);
  // A new object may reuse the slot; the old handle must not see it.
  GameObject* reused = GameObject::Create("y");
  EXPECT_FALSE(ref);
  EXPECT_NE(ref.Get(), reused);
}

TEST_F(ObjectsTest, LookupsFindInterfacesChildrenAndParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->GetTransform());
  auto* target = child->AddComponent<Target>();
  EXPECT_EQ(root->GetComponentInChildren<IHittable>(), target);
  // The search upwards starts at the object itself, so the child's own transform is found before
  // the root's.
  EXPECT_EQ(child->GetComponentInParent<Transform>(), child->GetTransform());
  EXPECT_EQ(FindObjectOfType<IHittable>(), target);
  // Once the child is inactive, the plain lookups pass over its components, and those given true
  // still find them.
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Target>(true), target);
  EXPECT_EQ(FindObjectOfType<Target>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Target>(true), target);
}

TEST_F(ObjectsTest, RepeatedLookupsOfBasesAndInterfacesReachTheRightPartOfEachComponent) {
  // The later passes go through what the first learnt of each class, on new objects.
  for (int pass = 1; pass <= 3; ++pass) {
    GameObject* object = GameObject::Create("x");
    auto* linker = object->AddComponent<Linker>();
    // This class registers nothing of its own, so the lookups have to place it through the bases
    // it inherits from Target.
    auto* target = object->AddComponent<SpecialTarget>();
    target->hits = pass;
    IHittable* hittable = object->GetComponent<IHittable>();
    // The cast moves the pointer to the interface part of this object. A lookup that handed back
    // the component's address unadjusted would fail here, and the call to Hits below would go
    // through the wrong part.
    ASSERT_EQ(hittable, static_cast<IHittable*>(target)) << "pass " << pass;
    EXPECT_EQ(hittable->Hits(), pass) << "the interface reads its own object";
    EXPECT_EQ(object->GetComponent<Target>(), target);
    EXPECT_EQ(object->GetComponent<SpecialTarget>(), target);
    EXPECT_EQ(object->GetComponent<Linker>(), linker);
    // The transform comes with the object, before the linker and the target are added, so it is
    // the first match for the common base.
    EXPECT_EQ(object->GetComponent<Component>(), object->GetTransform()) << "every component is a component";
    // An object with no more than its transform must still give null after the lookups have met
    // classes that do have the interface.
    EXPECT_EQ(GameObject::Create("plain")->GetComponent<IHittable>(), nullptr);
    std::vector<IHittable*> all;
    object->GetComponents(all);
    // The interface is listed once, although the component reaches it through its base class.
    EXPECT_EQ(all, std::vector<IHittable*>{hittable});
  }
}

TEST_F(ObjectsTest, TemplateAndDormantFollowTheTreeAsItIsMovedAndWoken) {
  // The template root passes on both states, template and dormant, while the dormant root passes
  // on dormant alone. The moves below tell the two apart.
  GameObject* templateRoot = GameObject::CreateTemplate("template");
  GameObject* dormantRoot = GameObject::CreateDormant("building");
  GameObject* child = GameObject::Create("child");
  GameObject* grandchild = GameObject::Create("grandchild", child->GetTransform());
  auto* target = grandchild->AddComponent<Target>();
  EXPECT_FALSE(grandchild->IsTemplate() || grandchild->IsDormant());

  // The target sits two levels below the new parent, so the state must reach the whole subtree and
  // not just the object that was moved.
  child->GetTransform()->SetParent(templateRoot->GetTransform());
  EXPECT_TRUE(grandchild->IsTemplate());
  EXPECT_TRUE(grandchild->IsDormant());
  EXPECT_EQ(FindObjectOfType<Target>(true), nullptr) << "templates are hidden from finds";

  // Moving from one hidden tree to another must clear the template state and keep the dormant one.
  child->GetTransform()->SetParent(dormantRoot->GetTransform());
  EXPECT_FALSE(grandchild->IsTemplate());
  EXPECT_TRUE(grandchild->IsDormant());
  EXPECT_EQ(FindObjectOfType<Target>(true), nullptr) << "a tree being built is hidden from finds";

  // Waking the root reaches the grandchild too, which the default find and the find by name can
  // then see.
  dormantRoot->Wake();
  EXPECT_FALSE(grandchild->IsDormant());
  EXPECT_EQ(FindObjectOfType<Target>(), target);
  EXPECT_EQ(GameObject::Find("grandchild"), grandchild);
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetEulerAngles({0, 90, 0});
  GameObject* child = GameObject::Create("child");
  child->GetTransform()->SetPosition({10, 0, 5});
  // Keeping the world pose means working out new local values. The child is 5 along +z from the
  // parent, whose quarter turn takes local +x to world -z, so the local position becomes (-5, 0,
  // 0).
  child->GetTransform()->SetParent(parent->GetTransform(), true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform()->GetPosition(), glm::vec3(10, 0, 5), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform()->GetLocalPosition(), glm::vec3(-5, 0, 0), 1e-4f)));
  // With false the local values stay as they are, and without a parent they are the world values:
  // the child jumps from (10, 0, 5) to (-5, 0, 0).
  child->GetTransform()->SetParent(nullptr, false);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->GetTransform()->GetPosition(), glm::vec3(-5, 0, 0), 1e-4f)));
  // +90 about y turns forward (+z) to +x.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(parent->GetTransform()->GetForward(), glm::vec3(1, 0, 0), 1e-5f)));
}

/// Counts the times its object, or one above it, moved in the tree.
class MoveListener : public Component {
 public:
  // The tests read this count from each level of the tree to see who was told of a move and how
  // often.
  int moves = 0;
  void OnTransformParentChanged() override { ++moves; }
  REFLECTED(MoveListener);
};
REFLECT_TYPE(MoveListener) {}

TEST_F(ObjectsTest, AMoveInTheTreeIsHeardByTheMovedObjectAndEverythingBelowIt) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* sibling = GameObject::Create("sibling", parent->GetTransform());
  GameObject* moved = GameObject::Create("moved");
  GameObject* below = GameObject::Create("below", moved->GetTransform());
  // Listeners are added after the tree is built, so the parenting done by Create is not counted.
  auto* onParent = parent->AddComponent<MoveListener>();
  auto* onSibling = sibling->AddComponent<MoveListener>();
  auto* onMoved = moved->AddComponent<MoveListener>();
  auto* onBelow = below->AddComponent<MoveListener>();

  moved->GetTransform()->SetParent(parent->GetTransform());
  EXPECT_EQ(onMoved->moves, 1);
  EXPECT_EQ(onBelow->moves, 1);
  // Changing the order among siblings also counts as a move. The moved object came second and now
  // goes first; the sibling it passes is not told.
  moved->GetTransform()->SetSiblingIndex(0);
  EXPECT_EQ(onMoved->moves, 2);
  EXPECT_EQ(onBelow->moves, 2);
  moved->GetTransform()->SetParent(parent->GetTransform());  // already there: nothing moved
  EXPECT_EQ(onMoved->moves, 2);
  EXPECT_EQ(onParent->moves, 0);
  EXPECT_EQ(onSibling->moves, 0);
}

TEST_F(ObjectsTest, EulerAnglesRoundTrip) {
  // One rotation can be written with several sets of angles, so the angles that come back need not
  // be those that went in. The test compares where both rotations take a vector with three unequal
  // parts, which shows up swapped axes.
  for (glm::vec3 angles : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 5, 180), glm::vec3(45, 0, 0)}) {
    const glm::vec3 back = QuatToEuler(EulerToQuat(angles));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(EulerToQuat(back) * glm::vec3(1, 2, 3),
                                           EulerToQuat(angles) * glm::vec3(1, 2, 3), 1e-4f)))
        << angles.x << "," << angles.y << "," << angles.z;
  }
  // Angles are given back from 0 up to 360, so -90 returns as 270.
  EXPECT_NEAR(QuatToEuler(EulerToQuat({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST_F(ObjectsTest, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
  // The outsider stands apart from the tree that is cloned, so references to it must come through
  // unchanged.
  Target* outsider = GameObject::Create("outsider")->AddComponent<Target>();
  GameObject* original = GameObject::Create("original");
  GameObject* child = GameObject::Create("child", original->GetTransform());
  auto* inner = child->AddComponent<Target>();
  inner->hits = 7;
  auto* linker = original->AddComponent<Linker>();
  linker->inside = inner;
  linker->outside = outsider;
  linker->self = original;
  // The list holds one transform inside the tree and one outside, so each element has to be
  // decided by itself.
  linker->points = {child->GetTransform(), outsider->GetTransform()};
  linker->notReflected = 3;

  // The original is a live object and not a template, which is why the clone's name gains the
  // "(Clone)" ending.
  GameObject* clone = Instantiate(*original);
  auto* copy = clone->GetComponent<Linker>();
  // The clone's own child is fetched through its tree, giving the address that the remapped
  // references are compared with.
  Target* cloneInner = clone->GetTransform()->Find("child")->GetGameObject()->GetComponent<Target>();
  EXPECT_EQ(clone->GetName(), "original(Clone)");
  ASSERT_NE(cloneInner, nullptr);
  EXPECT_EQ(cloneInner->hits, 7);
  EXPECT_EQ(copy->inside.Get(), cloneInner);
  EXPECT_EQ(copy->outside.Get(), outsider);
  EXPECT_EQ(copy->self.Get(), clone);
  EXPECT_EQ(copy->points[0].Get(), cloneInner->GetTransform());
  EXPECT_EQ(copy->points[1].Get(), outsider->GetTransform());
  EXPECT_EQ(copy->notReflected, 0) << "only reflected fields are copied";

  // The two trees are independent.
  cloneInner->hits = 1;
  EXPECT_EQ(inner->hits, 7);
}

TEST_F(ObjectsTest, ClonePlacedWithPoseUnderAParent) {
  GameObject* holder = GameObject::Create("holder");
  holder->GetTransform()->SetPosition({0, 5, 0});
  // A clone of a template keeps the plain name, and comes out active and no longer a template
  // although its original is hidden.
  GameObject* original = GameObject::CreateTemplate("bullet");
  GameObject* clone = Instantiate(*original, glm::vec3(1, 2, 3), EulerToQuat({0, 90, 0}), holder->GetTransform());
  EXPECT_EQ(clone->GetName(), "bullet");
  EXPECT_EQ(clone->GetTransform()->GetParent(), holder->GetTransform());
  // The given position is in world space even under a parent: with the holder at (0, 5, 0), the
  // clone's local position has to be (1, -3, 3).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(clone->GetTransform()->GetPosition(), glm::vec3(1, 2, 3), 1e-5f)));
  EXPECT_TRUE(clone->ActiveInHierarchy());
  EXPECT_FALSE(clone->IsTemplate());
}

/// A component with state of its own beside its designer field, to see a reused clone start clean.
class Counter : public Component {
 public:
  int start = 0;             ///< reflected: copied from the template
  int counted = 0;           ///< runtime state
  Ref<Target> partner;       ///< reflected, points inside the tree
  std::vector<int> history;  ///< runtime state
  // It starts at 0 in a new component, so a clone must show exactly 1. A 2 would mean that the
  // count of an earlier life was carried over.
  int awakes = 0;
  void Awake() override { ++awakes; }
  REFLECTED(Counter);
};
// Only start and partner are registered; the other fields have to return to their defaults when
// storage is reused.
REFLECT_TYPE(Counter) { type.Field("start", &Counter::start).Field("partner", &Counter::partner); }

struct ShotTemplate {
  // The root is what gets cloned, and the counter is the template's own component on it.
  GameObject* root;
  Counter* counter;
};

/// A template like a shot's: a root with state and a child its field points at.
ShotTemplate MakeShotTemplate() {
  GameObject* root = GameObject::CreateTemplate("shot");
  GameObject* child = GameObject::Create("trail");
  // The child is created as an ordinary object and becomes part of the template by this move.
  child->GetTransform()->SetParent(root->GetTransform(), false);
  child->GetTransform()->SetLocalPosition({0, 0, -1});
  auto* counter = root->AddComponent<Counter>();
  counter->start = 5;
  // The reference crosses from the root to its child, so each clone must have its own pointed at
  // its own child.
  counter->partner = child->AddComponent<Target>();
  return {root, counter};
}

TEST_F(ObjectsTest, AShotClonedAfterOneWasDestroyedIsNewInEverythingItShows) {
  const ShotTemplate shot = MakeShotTemplate();
  GameObject* first = Instantiate(*shot.root, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
  auto* firstCounter = first->GetComponent<Counter>();
  // The first shot is changed in its runtime state, its reflected field, its child's pose and
  // activity, and its tag. Its shape, meaning its components and children, stays the same, so its
  // storage still fits the template.
  firstCounter->counted = 9;
  firstCounter->start = 1;
  firstCounter->history = {1, 2, 3};
  first->GetTransform()->GetChild(0)->SetLocalPosition({4, 4, 4});
  first->GetTransform()->GetChild(0)->GetGameObject()->SetActive(false);
  first->SetTag("Changed");
  // The second shot is expected at the same address, so these handles cannot rely on the address
  // to know that their object has gone.
  const Ref<GameObject> oldRoot(first);
  const Ref<Counter> oldCounter(firstCounter);
  const Ref<Transform> oldChild(first->GetTransform()->GetChild(0));
  Destroy(first);
  // The destroyed shot's storage becomes free at the end of the frame, so the frame must pass
  // before the next clone.
  Frames(1);

  GameObject* second = Instantiate(*shot.root, glm::vec3(0, 0, 7), glm::quat(1, 0, 0, 0));
  auto* counter = second->GetComponent<Counter>();
  ASSERT_EQ(second, first) << "the second shot should be made in the first one's storage";
  EXPECT_FALSE(oldRoot) << "handles to the destroyed shot must not reach the new one";
  EXPECT_FALSE(oldCounter);
  EXPECT_FALSE(oldChild);
  EXPECT_EQ(counter->start, 5);
  EXPECT_EQ(counter->counted, 0);
  EXPECT_TRUE(counter->history.empty());
  EXPECT_EQ(counter->awakes, 1);
  EXPECT_EQ(second->GetTag(), "Untagged");
  EXPECT_EQ(second->GetName(), "shot");
  Transform* trail = second->GetTransform()->GetChild(0);
  EXPECT_TRUE(trail->GetGameObject()->ActiveInHierarchy());
  // The trail is back at its template place: the root at (0, 0, 7) plus the local (0, 0, -1) gives
  // (0, 0, 6), with nothing left of the (4, 4, 4) set on the first shot.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(trail->GetPosition(), glm::vec3(0, 0, 6), 1e-5f)));
  EXPECT_EQ(counter->partner.Get(), trail->GetGameObject()->GetComponent<Target>());
  EXPECT_EQ(FindObjectOfType<Counter>(), counter);
  EXPECT_EQ(World::Current().ObjectCount(), 4u) << "the template's two objects and the shot's two";
}

TEST_F(ObjectsTest, WarmedSparesAndSparesTakenByAClonesCloneMakeClonesThatAreNewInEverythingTheyShow) {
  const ShotTemplate shot = MakeShotTemplate();
  // Three spares are prepared ahead, matching the three shots made below, so the last of those
  // leaves none waiting.
  world->WarmSpares(*shot.root, 3);
  const size_t objectsBefore = world->ObjectCount();
  Frames(1);
  EXPECT_EQ(world->ObjectCount(), objectsBefore) << "warmed spares are not in the world";
  // The counts are running totals, so each part of the test takes a snapshot and checks the
  // difference.
  const World::CloneCounts before = world->GetCloneCounts();
  std::vector<GameObject*> shots;
  for (int i = 0; i < 3; ++i) shots.push_back(Instantiate(*shot.root));
  EXPECT_EQ(world->GetCloneCounts().made - before.made, 3);
  EXPECT_EQ(world->GetCloneCounts().reused - before.reused, 3) << "three shots at once, all in warmed storage";
  for (GameObject* made : shots) {
    auto* counter = made->GetComponent<Counter>();
    EXPECT_EQ(counter->start, 5);
    EXPECT_EQ(counter->awakes, 1);
    EXPECT_EQ(counter->partner.Get(), made->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Target>());
  }

  // A shot split in two: the copy of the live shot is made in a spare of the shot's template, with the
  // live shot's values and its own name, and goes back to those spares when destroyed.
  shots[0]->GetComponent<Counter>()->start = 8;
  // All three spares are in use, so one shot is destroyed to give the split a spare to be made in.
  Destroy(shots[1]);
  Frames(1);
  const World::CloneCounts beforeSplit = world->GetCloneCounts();
  GameObject* split = Instantiate(*shots[0]);
  EXPECT_EQ(world->GetCloneCounts().reused - beforeSplit.reused, 1);
  EXPECT_EQ(split->GetName(), "shot(Clone)");
  EXPECT_EQ(split->GetComponent<Counter>()->start, 8);
  EXPECT_EQ(split->GetComponent<Counter>()->awakes, 1);
  EXPECT_EQ(split->GetComponent<Counter>()->partner.Get(),
            split->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Target>());
  Destroy(split);
  Frames(1);
  // The split's storage serves a plain shot next, which makes the second reuse since the snapshot.
  // The live value 8 and the "(Clone)" name must not stay behind in it.
  GameObject* next = Instantiate(*shot.root);
  EXPECT_EQ(world->GetCloneCounts().reused - beforeSplit.reused, 2);
  EXPECT_EQ(next->GetName(), "shot");
  EXPECT_EQ(next->GetComponent<Counter>()->start, 5);

  // The extra component gives this live shot a shape that the template's spares do not have.
  shots[2]->AddComponent<Linker>();
  // This puts a spare back, so the zero reuses checked below come from the shape not fitting and
  // not from an empty store.
  Destroy(next);
  Frames(1);
  const World::CloneCounts beforeChanged = world->GetCloneCounts();
  GameObject* odd = Instantiate(*shots[2]);
  EXPECT_EQ(world->GetCloneCounts().reused - beforeChanged.reused, 0)
      << "a live clone changed since it was made fits no spare";
  EXPECT_NE(odd->GetComponent<Linker>(), nullptr);
  // The waiting spare still fits the unchanged template, so this clone takes it and the difference
  // goes from 0 to 1.
  Instantiate(*shot.root);
  EXPECT_EQ(world->GetCloneCounts().reused - beforeChanged.reused, 1) << "and the spare it did not fit still waits";
}

TEST_F(ObjectsTest, AClonesShapeChangedInPlayOrATemplateChangedSinceIsNotReusedAsItWas) {
  const ShotTemplate shot = MakeShotTemplate();
  struct Case {
    const char* name;
    // Each change is given both trees and alters one of them: the first two cases change the
    // clone, the last one the template.
    void (*change)(GameObject* clone, GameObject* templateRoot);
  };
  const Case cases[] = {
      {"a component added to the clone", [](GameObject* clone, GameObject*) { clone->AddComponent<Target>(); }},
      {"a child taken from the clone",
       [](GameObject* clone, GameObject*) { clone->GetTransform()->GetChild(0)->SetParent(nullptr); }},
      {"a component added to the template", [](GameObject*, GameObject* root) { root->AddComponent<Linker>(); }},
  };
  // The cases share one template and run in order. The change to the template comes last, because
  // it stays in place for whatever follows.
  for (const Case& c : cases) {
    GameObject* clone = Instantiate(*shot.root);
    // The change is made after cloning and before destroying, so the storage given back no longer
    // agrees with the template.
    c.change(clone, shot.root);
    Destroy(clone);
    Frames(1);
    GameObject* next = Instantiate(*shot.root);
    // The expected shape is read from the template as it is now, not from fixed numbers, so the
    // same checks serve a changed clone and a changed template.
    EXPECT_EQ(next->Components().size(), shot.root->Components().size()) << c.name;
    EXPECT_EQ(next->GetTransform()->GetChildCount(), shot.root->GetTransform()->GetChildCount()) << c.name;
    // In the last case both must have a Linker, and in the earlier ones neither.
    EXPECT_EQ(next->GetComponent<Linker>() != nullptr, shot.root->GetComponent<Linker>() != nullptr) << c.name;
    Destroy(next);
    Frames(1);
  }
}

}  // namespace
}  // namespace Engine
