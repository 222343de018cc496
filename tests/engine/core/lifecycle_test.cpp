// The lifecycle order, driven through every way an object can come and go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

// Shared by all probes; its order is the order in which the hooks ran across objects.
std::vector<std::string> journal;

// Writes each hook call into the journal under the label it has at that moment. A hook that runs
// before the label is set therefore shows up as "probe".
class Probe : public Component {
 public:
  std::string label = "probe";
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
  void Update() override { journal.push_back(label + ".Update"); }
  void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
  REFLECTED(Probe);
};
// The clone cases expect "t.Awake", so the label has to reach a clone before its Awake runs.
REFLECT_TYPE(Probe) { type.Field("label", &Probe::label); }

using Journal = std::vector<std::string>;
// Hands the template from a case's setup to its act, as plain function pointers cannot capture it.
GameObject* templateObject = nullptr;

struct Case {
  const char* name;
  // Sets the scene up and returns nothing; `act` then does the thing whose calls are journaled.
  void (*setup)(World& world);
  void (*act)(World& world);
  Journal expected;
};

// The label is set only after AddComponent returns. On an active object Awake and OnEnable have
// run by then; on a dormant, inactive or template object they are still to come and will carry the
// label.
Probe* AddProbe(GameObject* object, const char* label) {
  auto* probe = object->AddComponent<Probe>();
  probe->label = label;
  return probe;
}

// Returns the first object with that name, or null. Inactive objects are found too, which the
// cases that reactivate an object by name depend on.
GameObject* Named(const char* name) {
  GameObject* found = nullptr;
  World::Current().ForEachObject([&](GameObject* o) {
    if (!found && o->GetName() == name) found = o;
  });
  return found;
}

const Case cases[] = {
    // Awake and OnEnable run inside AddComponent, before the caller can set a field.
    {"AddComponentOnActiveObjectWakesAtOnce",
     [](World&) {},
     [](World& world) {
       // This step is long enough to include a FixedUpdate. The cases with much shorter steps
       // expect none in their journals.
       AddProbe(GameObject::Create("a"), "a");
       world.Step(0.02f);
     },
     {"probe.Awake", "probe.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"SceneLoadTearsDownOldBeforeBuildingNew",
     [](World& world) {
       world.SetBuildScenes({{"first", [] { AddProbe(GameObject::Create("old"), "old"); return true; }},
                             {"second", [] {
                                // A dormant root holds back the hooks of the whole tree until
                                // Wake, so both labels are in place and the parent wakes before
                                // its child.
                                GameObject* root = GameObject::CreateDormant("new");
                                AddProbe(root, "new");
                                AddProbe(GameObject::Create("child", root->GetTransform()), "child");
                                root->Wake();
                                return true;
                              }}});
       world.LoadSceneNow(0);
       world.Step(0.01f);
     },
     [](World& world) {
       // LoadScene only asks for the change. The journal has no further old.Update, so the step
       // switches scenes before it updates anything.
       world.LoadScene(1);
       world.Step(0.001f);
     },
     {"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable", "child.Awake", "child.OnEnable", "new.Start",
      "child.Start", "new.Update", "child.Update", "new.LateUpdate", "child.LateUpdate"}},
    {"CloneWakesInsideTheCall",
     [](World&) {
       templateObject = GameObject::CreateTemplate("t");
       AddProbe(templateObject, "t");
     },
     [](World&) { Instantiate(*templateObject); },
     {"t.Awake", "t.OnEnable"}},
    // A clone made in a destroyed clone's storage lives and dies exactly as a new one.
    {"CloneAfterACloneWasDestroyedLivesLikeANewOne",
     [](World& world) {
       templateObject = GameObject::CreateTemplate("t");
       AddProbe(templateObject, "t");
       GameObject* child = GameObject::Create("c");
       AddProbe(child, "c");
       child->GetTransform()->SetParent(templateObject->GetTransform());
       // Destroyed and stepped during setup, so that the clone is really gone before act makes the
       // next one.
       Destroy(Instantiate(*templateObject));
       world.Step(0.001f);
     },
     [](World& world) {
       GameObject* clone = Instantiate(*templateObject);
       world.Step(0.001f);
       // The clone still gets a full update in the step that destroys it. Then OnDisable runs over
       // the whole tree before the first OnDestroy.
       Destroy(clone);
       world.Step(0.001f);
     },
     {"t.Awake", "t.OnEnable", "c.Awake", "c.OnEnable", "t.Start", "c.Start", "t.Update", "c.Update", "t.LateUpdate",
      "c.LateUpdate", "t.Update", "c.Update", "t.LateUpdate", "c.LateUpdate", "t.OnDisable", "c.OnDisable",
      "t.OnDestroy", "c.OnDestroy"}},
    {"DeactivateAndReactivate",
     [](World& world) {
       GameObject* parent = GameObject::Create("p");
       AddProbe(parent, "p");
       AddProbe(GameObject::Create("c", parent->GetTransform()), "c");
       world.Step(0.001f);
     },
     [](World&) {
       // The probes have already started, so coming back brings OnEnable but no second Awake or
       // Start.
       Named("p")->SetActive(false);
       Named("p")->SetActive(true);
     },
     {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}},
    {"InactiveObjectDoesNotAwakeUntilActivated",
     [](World&) {
       GameObject* object = GameObject::Create("i");
       // Switched off before the probe is added; otherwise AddComponent would wake it at once.
       object->SetActive(false);
       AddProbe(object, "i");
     },
     [](World& world) {
       world.Step(0.001f);
       // No step follows the activation, so Start does not appear.
       Named("i")->SetActive(true);
     },
     {"i.Awake", "i.OnEnable"}},
    {"DisabledComponentAwakesButDoesNotStart",
     [](World&) {},
     [](World& world) {
       GameObject* object = GameObject::Create("d");
       object->SetActive(false);
       // Activating the object wakes even a disabled component, but OnEnable waits for
       // SetEnabled(true) and Start for the step after that.
       AddProbe(object, "d")->SetEnabled(false);
       object->SetActive(true);
       world.Step(0.001f);
       object->GetComponent<Probe>()->SetEnabled(true);
       world.Step(0.001f);
     },
     {"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}},
    {"DestroyWaitsForTheEndOfTheFrame",
     [](World& world) {
       AddProbe(GameObject::Create("x"), "x");
       world.Step(0.001f);
     },
     [](World& world) {
       Destroy(Named("x"));
       // A marker that shows no hook ran inside Destroy itself.
       journal.push_back("after Destroy");
       world.Step(0.001f);
     },
     {"after Destroy", "x.Update", "x.LateUpdate", "x.OnDisable", "x.OnDestroy"}},
    {"SurvivorKeepsRunningAcrossALoad",
     [](World& world) {
       world.SetBuildScenes({{"a", [] { return true; }}, {"b", [] { return true; }}});
       GameObject* keeper = GameObject::Create("keep");
       AddProbe(keeper, "keep");
       // The expected journal holds neither OnDisable nor OnDestroy, nor a second Awake: the
       // object passes through the load untouched.
       DontDestroyOnLoad(keeper);
       world.Step(0.001f);
     },
     [](World& world) {
       world.LoadScene(1);
       world.Step(0.001f);
     },
     {"keep.Update", "keep.LateUpdate"}},
};

class LifecycleTest : public Testing::WorldTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LifecycleTest, CallsHooksInOrder) {
  const Case& c = GetParam();
  c.setup(*world);
  // Drops what setup journaled, so that the expected list covers act alone.
  journal.clear();
  c.act(*world);
  // Compares the whole list, so a surplus hook fails the case just as a missing or misplaced one
  // does.
  EXPECT_EQ(journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleTest, ::testing::ValuesIn(cases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Engine
