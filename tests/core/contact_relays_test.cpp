// The contact relays: what they remember, which wired events they raise, and the collider mode they set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/collidable_object.h"
#include "core/detector_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::SphereCollider;

// Frames are run at 0.02 s, so Steps(30) covers 0.6 s of simulated time.
constexpr float STEP = 0.02f;

// Relays sit on a box with 2-unit sides, so one at the origin reaches from -1 to 1 on each axis.
// Tests place visitors inside or far outside that range, run some steps, then look at what the
// relay remembers and what it raised.
class ContactRelays : public Engine::Testing::WorldTest {
 protected:
  void Steps(int count) { Frames(count, STEP); }

  /// A relay built the way content builds it: fields set before the object wakes.
  template <class Relay>
  Relay* MakeRelay(const char* name, bool isCollision) {
    // The object stays dormant while it is put together, because a DetectorObject settles its
    // collider's mode as it is created. Were isCollision set after Wake, the detector would
    // already have acted on the field's default.
    GameObject* object = GameObject::CreateDormant(name);
    object->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* relay = object->AddComponent<Relay>();
    relay->isCollision = isCollision;
    object->Wake();
    return relay;
  }
  // Being kinematic, a visitor stays where the test puts it and leaves when SetPosition moves it.
  // The radius of 0.25 lets two of them fit inside one relay's box.
  static GameObject* Visitor(const char* name, const glm::vec3& at) {
    GameObject* visitor = GameObject::Create(name);
    visitor->GetTransform()->SetPosition(at);
    visitor->AddComponent<SphereCollider>()->SetRadius(0.25f);
    visitor->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    return visitor;
  }
  // The listener keeps the pointer and not a copy of the text, so pass string literals.
  void Listen(Engine::WiredEvent<>& event, const char* label) {
    event.AddListener([this, label] { raised.push_back(label); });
  }

  // Labels from all listened events share this list, so it shows the order across events as well
  // as how often they came.
  std::vector<std::string> raised;
};

// The detector remembers the latest arrival, so FirstLeaves is the case where the visitor that
// goes is not the one remembered.
struct LeaveCase {
  const char* name;
  bool firstLeaves;
};

class DetectorWithTwoVisitors : public ContactRelays, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DetectorWithTwoVisitors, ReportsTheLatestAndClearsWhenEitherLeaves) {
  DetectorObject* detector = MakeRelay<DetectorObject>("detector", false);
  Listen(detector->onTriggerEnter, "enter");
  Listen(detector->onTriggerExit, "exit");
  GameObject* first = Visitor("first", {0, 0, 0});
  Steps(2);
  ASSERT_EQ(detector->detectedObject, first);
  // At x = 0.5 the second visitor is inside the box together with the first, so its arrival
  // replaces the remembered object without an exit in between.
  GameObject* second = Visitor("second", {0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(detector->detectedObject, second);
  EXPECT_EQ(raised, (std::vector<std::string>{"enter", "enter"}));

  (GetParam().firstLeaves ? first : second)->GetTransform()->SetPosition({0, 50, 0});
  Steps(1);
  // Any exit clears the memory: with FirstLeaves the second visitor is still inside, yet
  // detectedObject is null. A null here does not mean that the detector is empty.
  EXPECT_EQ(detector->detectedObject, nullptr);
  EXPECT_EQ(raised.back(), "exit");
}

INSTANTIATE_TEST_SUITE_P(Leaving, DetectorWithTwoVisitors,
                         ::testing::Values(LeaveCase{"FirstLeaves", true}, LeaveCase{"SecondLeaves", false}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ModeCase {
  const char* name;
  bool isCollision;
  bool collidable;  ///< CollidableObject (mode set on its first frame) or DetectorObject (on creation)
};

class RelayColliderMode : public ContactRelays, public ::testing::WithParamInterface<ModeCase> {};

// Both relay types follow the same rule but at different times, so the collidable gets one frame
// before the final check while the detector is checked straight after Wake.
TEST_P(RelayColliderMode, TriggerUnlessCollisionIsAsked) {
  const ModeCase& c = GetParam();
  Engine::Component* relay = c.collidable
                                 ? static_cast<Engine::Component*>(MakeRelay<CollidableObject>("r", c.isCollision))
                                 : MakeRelay<DetectorObject>("r", c.isCollision);
  auto* collider = relay->GetComponent<BoxCollider>();
  if (c.collidable) {
    EXPECT_FALSE(collider->IsTrigger()) << "not before its first frame";
    Steps(1);
  }
  EXPECT_EQ(collider->IsTrigger(), !c.isCollision);
}

INSTANTIATE_TEST_SUITE_P(Modes, RelayColliderMode,
                         ::testing::Values(ModeCase{"CollidableTrigger", false, true},
                                           ModeCase{"CollidableSolid", true, true},
                                           ModeCase{"DetectorTrigger", false, false},
                                           ModeCase{"DetectorSolid", true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContactRelays, DetectorRelaysEveryPhaseOfACollision) {
  DetectorObject* detector = MakeRelay<DetectorObject>("floor", true);
  Listen(detector->onCollisionEnter, "enter");
  Listen(detector->onCollisionStay, "stay");
  Listen(detector->onCollisionExit, "exit");
  GameObject* ball = GameObject::Create("ball");
  // With a radius of 0.5 the ball's lowest point starts at y = 1, level with the top face of the
  // box, so gravity brings the two into contact at once.
  ball->GetTransform()->SetPosition({0, 1.5f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Engine::Rigidbody>();
  Steps(30);
  ASSERT_FALSE(raised.empty());
  // Just the front is compared, since the number of stay events that follow depends on how many
  // steps the contact lasts.
  EXPECT_EQ(raised.front(), "enter");
  EXPECT_EQ(detector->detectedObject, ball);
  // Made kinematic first, the ball no longer falls, so the jump to y = 30 ends the contact for
  // good and exit is the last event.
  ball->GetComponent<Engine::Rigidbody>()->SetIsKinematic(true);
  ball->GetTransform()->SetPosition({0, 30, 0});
  Steps(1);
  EXPECT_EQ(raised.back(), "exit");
  EXPECT_EQ(detector->detectedObject, nullptr);
}

TEST_F(ContactRelays, CollidableRaisesOnEntryAndForgetsOnlyTriggerLeaves) {
  CollidableObject* trigger = MakeRelay<CollidableObject>("gate", false);
  Listen(trigger->FunctionOnTriggerEnter, "trigger");
  CollidableObject* solid = MakeRelay<CollidableObject>("floor", true);
  // The floor stands 10 units from the gate, so neither visitor can touch the other's relay.
  solid->GetTransform()->SetPosition({10, 0, 0});
  Listen(solid->FunctionOnCollisionEnter, "collision");
  // A CollidableObject sets its collider's mode on its first frame. This step turns the gate into
  // a trigger before anything enters it.
  Steps(1);

  GameObject* visitor = Visitor("visitor", {0, 0, 0});
  GameObject* ball = GameObject::Create("ball");
  ball->GetTransform()->SetPosition({10, 1.5f, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Engine::Rigidbody* body = ball->AddComponent<Engine::Rigidbody>();
  Steps(30);
  EXPECT_EQ(trigger->CollidedObject, visitor);
  EXPECT_EQ(solid->CollidedObject, ball);
  // The exact list also proves that 30 steps of lasting contact raise the entry events once.
  EXPECT_EQ(raised, (std::vector<std::string>{"trigger", "collision"}));

  visitor->GetTransform()->SetPosition({0, 50, 0});
  body->SetIsKinematic(true);
  ball->GetTransform()->SetPosition({10, 50, 0});
  Steps(1);
  EXPECT_EQ(trigger->CollidedObject, nullptr);
  EXPECT_EQ(solid->CollidedObject, ball) << "the end of a collision is not handled";
}

// Two frames take the CollidableObject past its first frame, where it looks for its collider, and
// show that the world runs on after the warnings.
TEST_F(ContactRelays, RelayWithoutColliderWarnsAndKeepsGoing) {
  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<DetectorObject>();
  bare->AddComponent<CollidableObject>();
  Steps(2);
  EXPECT_TRUE(log.Contains("DetectorObject on 'bare' has no collider"));
  EXPECT_TRUE(log.Contains("CollidableObject on 'bare' has no collider"));
}

}  // namespace
