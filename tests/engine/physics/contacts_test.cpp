// Enter/Stay/Exit between movers and triggers, removal mid-contact, the layer matrix, and callbacks that
// tear the scene down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

using Journal = std::vector<std::string>;

enum class MoverKind { KinematicBody, NoBody, DynamicBodyByVelocity };

struct MoverCase {
  const char* name;
  MoverKind kind;
  float stepLength;  ///< units per step; 0.3 is more than the mover's radius, so it is swept
  int stays;
};

class MoverThroughTrigger : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

GameObject* MakeMover(MoverKind kind, const glm::vec3& start, float radius, float speed, int layer = 0) {
  GameObject* mover = GameObject::Create("mover");
  mover->GetTransform()->SetPosition(start);
  mover->SetLayer(layer);
  mover->AddComponent<SphereCollider>()->SetRadius(radius);
  if (kind == MoverKind::KinematicBody) mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
  if (kind == MoverKind::DynamicBodyByVelocity) {
    auto* body = mover->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({speed, 0, 0});
  }
  return mover;
}

TEST_P(MoverThroughTrigger, EntersOnceStaysWhileInsideExitsOnce) {
  GameObject* gate = Object("gate", {0, 0, 0});
  Box(gate, {1, 1, 1}, true);
  ContactRecorder* gateLog = Record(gate);
  // Overlapping while |x| < 0.5 + 0.25: at 0.3 units per step x = -0.6 ... 0.6, five steps; at 0.1,
  // x = -0.7 ... 0.7, fifteen. At x = +-0.8 the shapes are 0.05 apart, beyond the contact offset.
  const float length = GetParam().stepLength;
  GameObject* mover = MakeMover(GetParam().kind, {-3, 0, 0}, 0.25f, length / STEP);
  ContactRecorder* moverLog = Record(mover);
  const int steps = static_cast<int>(std::lround(6.0f / length));
  for (int i = 1; i <= steps; ++i) {
    if (GetParam().kind != MoverKind::DynamicBodyByVelocity)
      mover->GetTransform()->SetPosition({-3 + length * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  EXPECT_EQ(gateLog->enters, 1);
  EXPECT_EQ(gateLog->stays, GetParam().stays);
  EXPECT_EQ(gateLog->exits, 1);
  EXPECT_EQ(moverLog->enters, 1);
  EXPECT_EQ(moverLog->stays, GetParam().stays);
  EXPECT_EQ(moverLog->exits, 1);
  ASSERT_FALSE(contactJournal.empty());
  EXPECT_EQ(contactJournal.front().find("TriggerEnter"), contactJournal.front().find(' ') + 1);
  EXPECT_NE(contactJournal.back().find("TriggerExit"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MoverThroughTrigger,
    ::testing::Values(MoverCase{"KinematicBody", MoverKind::KinematicBody, 0.3f, 4},
                      MoverCase{"NoBody", MoverKind::NoBody, 0.3f, 4},
                      // Bullet finds a body it moves itself at the pose the step starts from, and the
                      // sweep of the step that brings it in finds it too: one more.
                      MoverCase{"DynamicBodyByVelocity", MoverKind::DynamicBodyByVelocity, 0.3f, 5},
                      // Too slow to be swept: the overlaps alone, and the Exit as soon as the shapes part.
                      MoverCase{"SlowKinematicBody", MoverKind::KinematicBody, 0.1f, 14},
                      MoverCase{"SlowNoBody", MoverKind::NoBody, 0.1f, 14},
                      MoverCase{"SlowDynamicBodyByVelocity", MoverKind::DynamicBodyByVelocity, 0.1f, 14}),
    CaseName());

// A trigger pair that nothing on either side can hear is never made by the broadphase; a listener that comes later
// to either side hears the overlap from the next step, as though it had been there all along.
struct LateListenerCase {
  const char* name;
  bool onTrigger;  ///< the listener comes to the trigger's object, else to the mover's
};

class LateListener : public PhysicsTest, public ::testing::WithParamInterface<LateListenerCase> {};

TEST_P(LateListener, HearsAnOverlapThatBeganBeforeItCame) {
  GameObject* gate = Object("gate", {0, 0, 0});
  Box(gate, {1, 1, 1}, true);
  GameObject* mover = MakeMover(MoverKind::KinematicBody, {0.2f, 0, 0}, 0.25f, 0);
  Steps(3);
  EXPECT_EQ(PhysicsWorld::Current().GetLastStepStats().broadphasePairs, 0) << "unheard, the pair costs nothing";
  ExpectHeardUntilItLeaves(Record(GetParam().onTrigger ? gate : mover), mover);
}

INSTANTIATE_TEST_SUITE_P(Sides, LateListener,
                         ::testing::Values(LateListenerCase{"OnTheTrigger", true},
                                           LateListenerCase{"OnTheMover", false}),
                         CaseName());

// Two parts that do not move keep what their pair's narrow phase last found; a listener that leaves and
// comes back must not find the pair emptied while nobody heard it.
TEST_F(PhysicsTest, AListenerThatLeavesAndComesBackToAStillPairHearsItAgain) {
  GameObject* gate = Object("gate", {0, 0, 0});
  Box(gate, {1, 1, 1}, true);
  GameObject* mover = MakeMover(MoverKind::KinematicBody, {0.2f, 0, 0}, 0.25f, 0);
  ContactRecorder* first = Record(gate);
  Steps(3);
  ASSERT_EQ(first->enters, 1);
  DestroyImmediate(first);
  Steps(3);
  ExpectHeardUntilItLeaves(Record(gate), mover);
}

// ---- pairs at rest ------------------------------------------------------------------------------------

enum class RestKind { StillTriggerAndCollider, StillTriggerAndKinematicBody, BodyAtRestOnAFloorInsideATrigger };

struct RestCase {
  const char* name;
  RestKind kind;
};

class PairAtRest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// Bullet puts resting objects to sleep after a couple of seconds and skips the pairs of sleeping
// objects; an overlap must hold regardless, however long nothing moves.
TEST_P(PairAtRest, StaysWhileItOverlapsAndExitsOnTheFirstStepApart) {
  // The zone (layer 10) does not meet the floor (layer 9), so that the guest is its only pair.
  Layers::SetCollide(10, 9, false);
  GameObject* zone = Object("zone", {0, 0, 0}, 10);
  Box(zone, {4, 4, 4}, true);
  ContactRecorder* zoneLog = Record(zone);
  GameObject* guest = Object("guest", {0.5f, -1.0f, 0});
  Box(guest, {0.5f, 0.5f, 0.5f});
  if (GetParam().kind == RestKind::StillTriggerAndKinematicBody) Body(guest, true);
  if (GetParam().kind == RestKind::BodyAtRestOnAFloorInsideATrigger) {
    GameObject* floor = Object("floor", {0, -1.5f, 0}, 9);
    Box(floor, {10, 0.5f, 10});
    Body(guest, false);
  }
  constexpr int STEPS = 250;  // 5 s
  Steps(STEPS);
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->stays, STEPS - 1) << "a Stay in every step after the Enter";
  EXPECT_EQ(zoneLog->exits, 0);
  EXPECT_NEAR(guest->GetTransform()->GetPosition().y, -1.0f, 0.05f) << "it stayed inside";

  guest->GetTransform()->SetPosition({0.5f, -1.0f, 3.0f});  // 0.75 beyond the zone's face
  Steps(1);
  EXPECT_EQ(zoneLog->exits, 1);
  EXPECT_EQ(zoneLog->stays, STEPS - 1);
  Steps(3);
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->exits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairAtRest,
    ::testing::Values(RestCase{"StillTriggerAndCollider", RestKind::StillTriggerAndCollider},
                      RestCase{"StillTriggerAndKinematicBody", RestKind::StillTriggerAndKinematicBody},
                      RestCase{"BodyAtRestOnAFloorInsideATrigger", RestKind::BodyAtRestOnAFloorInsideATrigger}),
    CaseName());

// ---- leaving the world while touching ---------------------------------------------------------------

struct LeaveCase {
  const char* name;
  void (*leave)(GameObject* mover);
  bool moverHearsExit;  ///< the side that left gets its own Exit only when it still exists and is active
};

class LeavingMidContact : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingMidContact, SendsExitOnceAndNothingAfter) {
  GameObject* gate = Object("gate", {0, 0, 0});
  Box(gate, {2, 2, 2}, true);
  ContactRecorder* gateLog = Record(gate);
  GameObject* mover = MakeMover(MoverKind::KinematicBody, {0, 0, 0}, 0.25f, 0);
  Ref<ContactRecorder> moverLog = Record(mover);
  Steps(3);
  ASSERT_EQ(gateLog->enters, 1);
  ASSERT_EQ(gateLog->stays, 2);

  GetParam().leave(mover);
  Steps(1);  // destroyed objects are flushed at the end of this frame
  EXPECT_EQ(gateLog->exits, 1);
  if (moverLog) {
    EXPECT_EQ(moverLog->exits, GetParam().moverHearsExit ? 1 : 0);
  }
  const int staysBefore = gateLog->stays;
  Steps(5);
  EXPECT_EQ(gateLog->exits, 1);
  EXPECT_EQ(gateLog->stays, staysBefore);
  EXPECT_EQ(gateLog->enters, 1);
  EXPECT_EQ(PhysicsWorld::Current().TouchingCount(*gate->GetComponent<BoxCollider>()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingMidContact,
    ::testing::Values(LeaveCase{"DisableCollider",
                                [](GameObject* m) { m->GetComponent<SphereCollider>()->SetEnabled(false); }, true},
                      LeaveCase{"DeactivateObject", [](GameObject* m) { m->SetActive(false); }, false},
                      LeaveCase{"DestroyObject", [](GameObject* m) { Destroy(m); }, false},
                      LeaveCase{"DestroyColliderNow",
                                [](GameObject* m) { DestroyImmediate(m->GetComponent<SphereCollider>()); }, true}),
    CaseName());

TEST_F(PhysicsTest, DisabledColliderExitsAtOnceAndEntersAgainWhenEnabled) {
  GameObject* gate = Object("gate", {0, 0, 0});
  BoxCollider* gateBox = Box(gate, {2, 2, 2}, true);
  GameObject* mover = MakeMover(MoverKind::KinematicBody, {0, 0, 0}, 0.25f, 0);
  ContactRecorder* moverLog = Record(mover);
  Steps(2);
  gateBox->SetEnabled(false);
  EXPECT_EQ(moverLog->exits, 1) << "the Exit is sent by the switch itself, not at the next step";
  Steps(2);
  EXPECT_EQ(moverLog->enters, 1);
  gateBox->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(moverLog->enters, 2);
  EXPECT_EQ(moverLog->exits, 1);
}

// ---- the layer matrix -------------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerPairSwitchedOffSendsNothing) {
  Layers::SetCollide(8, 9, false);
  GameObject* gate = Object("gate", {0, 0, 0}, 9);
  Box(gate, {1, 1, 1}, true);
  ContactRecorder* gateLog = Record(gate);
  GameObject* mover = MakeMover(MoverKind::KinematicBody, {-3, 0, 0}, 0.25f, 0, 8);
  ContactRecorder* moverLog = Record(mover);
  for (int i = 1; i <= 20; ++i) {
    mover->GetTransform()->SetPosition({-3 + 0.3f * i, 0, 0});
    Steps(1);
  }
  EXPECT_TRUE(contactJournal.empty()) << contactJournal.front();
  EXPECT_EQ(gateLog->enters + moverLog->enters, 0);
}

struct SwitchCase {
  const char* name;
  void (*change)(GameObject* mover);
};

class SwitchedOffMidContact : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedOffMidContact, ExitsAtTheNextStep) {
  GameObject* gate = Object("gate", {0, 0, 0}, 11);
  Box(gate, {2, 2, 2}, true);
  ContactRecorder* gateLog = Record(gate);
  GameObject* mover = MakeMover(MoverKind::KinematicBody, {0, 0, 0}, 0.25f, 0, 0);
  Steps(2);
  ASSERT_EQ(gateLog->enters, 1);
  GetParam().change(mover);
  Steps(1);
  EXPECT_EQ(gateLog->exits, 1);
  Steps(3);
  EXPECT_EQ(gateLog->exits, 1);
  EXPECT_EQ(gateLog->enters, 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, SwitchedOffMidContact,
                         ::testing::Values(SwitchCase{"MatrixCell",
                                                      [](GameObject*) { Layers::SetCollide(0, 11, false); }},
                                           // Projectile (12) never meets IgnoreProjectile (11).
                                           SwitchCase{"ObjectLayer", [](GameObject* m) { m->SetLayer(12); }}),
                         CaseName());

TEST_F(PhysicsTest, ProjectilesNeverMeetIgnoreProjectile) {
  GameObject* spent = Object("spentVoxel", {0, 0, 0}, 11);
  Box(spent, {1, 1, 1});
  Body(spent, false, false);
  GameObject* shot = MakeMover(MoverKind::KinematicBody, {0, 0, 0}, 0.2f, 0, 12);
  shot->GetComponent<SphereCollider>()->SetIsTrigger(true);
  Record(shot);
  Steps(3);
  EXPECT_TRUE(contactJournal.empty());
}

// ---- callbacks that change the scene ----------------------------------------------------------------

enum class Reaction { DestroyBoth, DestroyBothNow, CloneSelf };

class Reactor : public Component {
 public:
  Reaction reaction = Reaction::DestroyBoth;
  void OnTriggerEnter(Collider* other) override {
    contactJournal.push_back(GetName() + " enter " + other->GetName());
    switch (reaction) {
      case Reaction::DestroyBoth:
        Destroy(other->GetGameObject());
        Destroy(GetGameObject());
        break;
      case Reaction::DestroyBothNow:
        DestroyImmediate(other->GetGameObject());
        DestroyImmediate(GetGameObject());
        break;
      case Reaction::CloneSelf:
        if (GetName() == "shot") Instantiate(*GetGameObject());
        break;
    }
  }
  REFLECTED(Reactor);
};
REFLECT_ENUM(Reaction, {{"DestroyBoth", Reaction::DestroyBoth},
                        {"DestroyBothNow", Reaction::DestroyBothNow},
                        {"CloneSelf", Reaction::CloneSelf}});
REFLECT_TYPE(Reactor) { type.Field("reaction", &Reactor::reaction); }

struct ReactionCase {
  const char* name;
  Reaction reaction;
  Journal expected;
  size_t objectsLeft;  ///< besides nothing else: the scene holds only what the test made
};

class CallbackChangesScene : public PhysicsTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(CallbackChangesScene, StepCompletesAndHandlesStaySound) {
  // One shot touching two gates in the same step.
  for (float x : {-0.3f, 0.3f}) {
    GameObject* gate = Object(x < 0 ? "gateA" : "gateB", {x, 0, 0});
    Box(gate, {0.5f, 1, 1}, true);
  }
  GameObject* shot = MakeMover(MoverKind::KinematicBody, {0, 0, 0}, 0.2f, 0);
  shot->SetName("shot");
  shot->AddComponent<Reactor>()->reaction = GetParam().reaction;
  Steps(1);
  Steps(2);
  Journal journal = contactJournal, expected = GetParam().expected;
  std::sort(journal.begin(), journal.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(world->ObjectCount(), GetParam().objectsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, CallbackChangesScene,
    ::testing::Values(
        // Deferred removal: every contact of the step is still delivered.
        ReactionCase{"DestroyBoth", Reaction::DestroyBoth, {"shot enter gateA", "shot enter gateB"}, 0},
        // Immediate removal: the rest of the step skips what is gone.
        ReactionCase{"DestroyBothNow", Reaction::DestroyBothNow, {"shot enter gateA"}, 1},
        // One clone per Enter, made where the shot is: each enters both gates at the next step.
        ReactionCase{"CloneSelf",
                     Reaction::CloneSelf,
                     {"shot enter gateA", "shot enter gateB", "shot(Clone) enter gateA", "shot(Clone) enter gateB",
                      "shot(Clone) enter gateA", "shot(Clone) enter gateB"},
                     5}),
    CaseName());

}  // namespace
}  // namespace Engine::Testing
