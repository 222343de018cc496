// The runner on the road: forward movement, speed zones, narrow stretches, bouncers and the finish,
// met through real physics contacts as the runner advances.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/detector_object.h"
#include "core/keys.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/services/haptics.h"
#include "feedback/haptic_manager.h"
#include "runner/bouncer_back.h"
#include "runner/movement_controller.h"
#include "runner/narrow_area.h"
#include "runner/narrow_area_detector.h"
#include "runner/speed_changer_road.h"
#include "runner/straight_runner_player.h"
#include "runner/swerve_touch_controller.h"
#include "tests/support/test_world.h"

namespace {

using namespace CorvalePackages::StraightRunnerStarterSetup;
using Engine::BoxCollider;
using Engine::GameObject;
using Engine::Transform;

// Drives a small runner rig frame by frame and checks its position, speed, swerve limits, haptics
// and log. The fixture's constructor sets up haptics and the swerve controller; a test then calls
// BuildRunner, places and wakes its road pieces, and calls Run before advancing with RunUntilZ or
// Frames. Contacts are met by the tagged body under the moving root, and their effects show on the
// movement and swerve controllers. The bouncer tests call the bounce directly, without a contact.
// At this speed 60 frames, one second, cover 10 units.
constexpr float BASE_SPEED = 10;

class RunnerTest : public Engine::Testing::WorldTest {
 protected:
  RunnerTest() {
    Engine::SetHapticsService(haptics);
    // The bounce looks its haptic up by this name; the bouncer tests count the HeavyImpact entries
    // it leaves in the recorder.
    settings->hapticData.push_back({.hapticName = "BounceBack", .hapticType = Engine::HapticType::HeavyImpact});
    GameObject::Create("HapticManager")->AddComponent<HapticManager>()->hapticSettings = settings.get();

    // Dormant until both limits are assigned, so the controller wakes with the normal lane of -2.5
    // to 2.5. These are the limits a narrow stretch must give back on exit.
    GameObject* swerveObject = GameObject::CreateDormant("Swerve");
    roadMin = GameObject::Create("RoadMin")->GetTransform();
    roadMax = GameObject::Create("RoadMax")->GetTransform();
    roadMin->SetPosition({-2.5f, 0, 0});
    roadMax->SetPosition({2.5f, 0, 0});
    swerve = swerveObject->AddComponent<SwerveTouchController>();
    swerve->initMinClampTR = roadMin;
    swerve->initMaxClampTR = roadMax;
    swerveObject->Wake();
  }
  // The haptics service is global, so it is cleared here; otherwise the recorder would stay
  // installed after this test has ended.
  ~RunnerTest() override { Engine::SetHapticsService(nullptr); }

  /// The runner of the gameplay set-up: the moving root, and the tagged trigger that meets the road.
  void BuildRunner(const std::string& tag = Keys::TAG_PLAYER) {
    // The root carries the movement and the player logic, while the child carries the tag and the
    // trigger. Road pieces therefore detect the child, and a test that passes another tag gets the
    // same runner without being the player.
    GameObject* root = GameObject::CreateDormant("Runner");
    body = GameObject::Create("Player", root->GetTransform());
    body->SetTag(tag);
    collider = body->AddComponent<Engine::CapsuleCollider>();
    collider->SetIsTrigger(true);
    movement = root->AddComponent<MovementController>();
    movement->movementSpeed = BASE_SPEED;
    movement->playerCollider = collider;
    player = root->AddComponent<StraightRunnerPlayer>();
    root->Wake();
    runner = root->GetTransform();
  }
  /// A trigger box on the road, `length` long, centred at `z`.
  static GameObject* Piece(const std::string& name, float z, float length) {
    // The piece is returned dormant so that the caller can add and set its components first; it
    // meets nothing until the caller wakes it. The box is 6 wide, reaching x -3 to 3, so it also
    // catches a runner swerved to the edge of the lane.
    GameObject* piece = GameObject::CreateDormant(name);
    piece->GetTransform()->SetPosition({0, 0, z});
    auto* box = piece->AddComponent<BoxCollider>();
    box->SetSize({6, 2, length});
    box->SetIsTrigger(true);
    return piece;
  }
  // Stops on the first frame at or past z, so it may overshoot by up to one step, about 0.17 at
  // base speed. The limit of 2000 frames keeps a stuck runner from hanging the test, but it ends
  // silently, so the caller's own checks have to notice.
  void RunUntilZ(float z) {
    for (int frame = 0; frame < 2000 && runner->GetPosition().z < z; ++frame) Frames(1);
  }
  void Run() {
    // The first frame switches movement off, so enabling it any earlier would be undone.
    Frames(1);
    movement->SetMovementToggle(true);
  }

  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
  std::unique_ptr<HapticSettings> settings = Engine::Asset::Make<HapticSettings>();
  SwerveTouchController* swerve = nullptr;
  Transform *roadMin = nullptr, *roadMax = nullptr, *runner = nullptr;
  GameObject* body = nullptr;
  Engine::Collider* collider = nullptr;
  MovementController* movement = nullptr;
  StraightRunnerPlayer* player = nullptr;
};

TEST_F(RunnerTest, StandsStillUntilTheFirstPressThenAdvancesAlongItsOwnForward) {
  BuildRunner();
  // A yaw of 90 degrees turns forward from z to x, so one second of running must show up as x 10
  // with z still 0. A runner moved along the world's z would fail.
  runner->SetEulerAngles({0, 90, 0});
  movement->SetMovementToggle(true);  // before the first frame, which switches movement off
  Frames(30);
  EXPECT_EQ(runner->GetPosition(), glm::vec3(0));
  movement->SetMovementSpeed(3);
  swerve->OnGameIsStarted.Raise();  // what the first press on the swerve image raises
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), BASE_SPEED) << "the start restores the base speed";
  Frames(60);
  EXPECT_NEAR(runner->GetPosition().x, BASE_SPEED, 1e-3f);
  EXPECT_NEAR(runner->GetPosition().z, 0.0f, 1e-3f);
  EXPECT_TRUE(log.Contains("The Game Has Started!"));
}

TEST_F(RunnerTest, PauseHoldsTheRunnerAndTouchThenResumesAtTheBaseSpeed) {
  BuildRunner();
  Run();
  movement->IncreaseSpeed(5);
  movement->MovementPauseToggle(true);
  const float z = runner->GetPosition().z;
  Frames(20);
  // Pausing is separate from the movement toggle: the runner stands still while movement still
  // counts as enabled, which lets the resume carry on without a new start.
  EXPECT_TRUE(movement->IsMovementEnabled());
  EXPECT_FLOAT_EQ(runner->GetPosition().z, z);
  EXPECT_FALSE(swerve->IsTouchControlEnabled());
  movement->MovementPauseToggle(false);
  // The raise to 15 made before the pause is dropped on resuming, so the speed is 10 again. The
  // two raises that follow give 15, not 20.
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), BASE_SPEED);
  EXPECT_TRUE(swerve->IsTouchControlEnabled());
  movement->IncreaseSpeed(5);
  movement->IncreaseSpeed(5);
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), BASE_SPEED + 5) << "relative to the base, never cumulative";
}

// The yaw depends on the amount alone: a negative one turns the zone by 180 degrees on waking,
// whoever enters it later. That is why the untagged case expects 180 although its speed never
// changes.
struct ZoneCase {
  const char* name;
  int amount;
  std::string tag;
  float speedInside;
  float yaw;
};

class SpeedZone : public RunnerTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(SpeedZone, HoldsBasePlusItsAmountInsideAndRestoresTheBaseAfter) {
  const ZoneCase& c = GetParam();
  BuildRunner(c.tag);
  // The zone covers z 5 to 15, so the check at 10 falls in its middle and the one at 18 well after
  // its end.
  GameObject* piece = Piece("Zone", 10, 10);
  auto* zone = piece->AddComponent<SpeedChangerRoad>();
  zone->addSpeedAmount = c.amount;
  piece->Wake();
  EXPECT_NEAR(piece->GetTransform()->GetEulerAngles().y, c.yaw, 1e-3f);
  Run();
  RunUntilZ(10);
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), c.speedInside);
  RunUntilZ(18);
  EXPECT_FLOAT_EQ(movement->GetMovementSpeed(), BASE_SPEED);
}

INSTANTIATE_TEST_SUITE_P(Zones, SpeedZone,
                         ::testing::Values(ZoneCase{"SlowDown", -2, Keys::TAG_PLAYER, 8, 180},
                                           ZoneCase{"Neutral", 0, Keys::TAG_PLAYER, BASE_SPEED, 0},
                                           ZoneCase{"SpeedUp", 4, Keys::TAG_PLAYER, 14, 0},
                                           ZoneCase{"NotThePlayer", -2, Keys::TAG_UNTAGGED, BASE_SPEED, 180}),
                         [](const auto& param) { return std::string(param.param.name); });

class NarrowStretch : public RunnerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NarrowStretch, SwapsTheLimitsForThePlayerOnly) {
  const bool isPlayer = GetParam();
  BuildRunner(isPlayer ? Keys::TAG_PLAYER : Keys::TAG_UNTAGGED);
  GameObject* stretch = GameObject::Create("Narrow");
  auto* area = stretch->AddComponent<NarrowArea>();
  area->minClampTr = GameObject::Create("NarrowMin", stretch->GetTransform())->GetTransform();
  area->maxClampTr = GameObject::Create("NarrowMax", stretch->GetTransform())->GetTransform();
  // Wired as content wires them: each detector hands itself to the stretch.
  auto detector = [&](const char* name, float z, const char* method) {
    GameObject* object = Piece(name, z, 1);
    auto* d = object->AddComponent<NarrowAreaDetector>();
    // The call is bound by method name and passes the detector itself, from which the stretch can
    // learn who entered. The names must match the methods of the stretch exactly.
    d->onTriggerEnter.calls.push_back({.target = area, .method = method, .argument = Engine::Ref<Engine::Object>(d)});
    object->Wake();
    return d;
  };
  NarrowAreaDetector* entry = detector("Entry", 5, "NarrowAreaOnEnter");
  NarrowAreaDetector* exit = detector("Exit", 15, "NarrowAreaOnExit");
  Run();
  RunUntilZ(10);
  // The detector records whoever enters, tagged or not; it is the change of limits and the
  // switching off of the collider that depend on the player tag.
  EXPECT_EQ(entry->detectedObject, body);
  EXPECT_EQ(swerve->GetCurrentMinClampTR(), isPlayer ? area->minClampTr.Get() : roadMin);
  EXPECT_EQ(swerve->GetCurrentMaxClampTR(), isPlayer ? area->maxClampTr.Get() : roadMax);
  EXPECT_EQ(entry->GetComponent<BoxCollider>()->IsEnabled(), !isPlayer) << "a detector fires once, for the player";
  RunUntilZ(20);
  EXPECT_EQ(swerve->GetCurrentMinClampTR(), roadMin);
  EXPECT_EQ(swerve->GetCurrentMaxClampTR(), roadMax);
  EXPECT_EQ(exit->GetComponent<BoxCollider>()->IsEnabled(), !isPlayer);
}

TEST_F(RunnerTest, ANarrowStretchEnteredOffItsLineClosesAroundTheGun) {
  BuildRunner();
  swerve->leftRightTR = body->GetTransform();
  // The lane allows x 2 but the stretch only -1 to 1, so the gun is outside the new limits at the
  // moment they take over and has to be brought in to 1.
  body->GetTransform()->SetLocalPosition({2, 0, 0});  // swerved to the right before the stretch
  GameObject* stretch = GameObject::Create("Narrow");
  auto* area = stretch->AddComponent<NarrowArea>();
  area->minClampTr = GameObject::Create("NarrowMin", stretch->GetTransform())->GetTransform();
  area->maxClampTr = GameObject::Create("NarrowMax", stretch->GetTransform())->GetTransform();
  area->minClampTr->SetPosition({-1, 0, 0});
  area->maxClampTr->SetPosition({1, 0, 0});
  GameObject* entry = Piece("Entry", 5, 1);
  auto* detector = entry->AddComponent<NarrowAreaDetector>();
  detector->onTriggerEnter.calls.push_back(
      {.target = area, .method = "NarrowAreaOnEnter", .argument = Engine::Ref<Engine::Object>(detector)});
  entry->Wake();
  Run();
  RunUntilZ(6);
  ASSERT_EQ(swerve->GetCurrentMaxClampTR(), area->maxClampTr.Get());
  Frames(30);  // half a second: the slide inside takes a quarter
  EXPECT_NEAR(body->GetTransform()->GetPosition().x, 1.0f, 1e-4f) << "the gun slid to the stretch's right limit";
}

INSTANTIATE_TEST_SUITE_P(Who, NarrowStretch, ::testing::Bool(),
                         [](const auto& param) { return std::string(param.param ? "Player" : "Untagged"); });

// One bouncer set-up and its outcome: contacts is how often the bounce is called, and
// expectedBounces how many of those calls push the runner. The value of countAfter is compared
// only when the wall survives, since the bouncer is destroyed along with it.
struct BounceCase {
  const char* name;
  bool isDestroyable;
  int bounceCount;
  int contacts;
  int expectedBounces;
  int countAfter;
  bool destroyed;
};

class Bouncer : public RunnerTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bouncer, PushesTheRunnerBackAndWearsOutOnlyWhenDestroyable) {
  const BounceCase& c = GetParam();
  BuildRunner();
  // This frame switches movement off and Run is never called, so the runner's z changes through
  // bounces alone.
  Frames(1);
  GameObject* wall = GameObject::Create("Wall");
  auto* bouncer = GameObject::Create("Bouncer", wall->GetTransform())->AddComponent<BouncerBack>();
  bouncer->isDestroyable = c.isDestroyable;
  bouncer->bounceCount = c.bounceCount;
  bouncer->destroyableObject = wall;
  const Engine::Ref<GameObject> wallRef = wall;
  for (int contact = 0; contact < c.contacts; ++contact) {
    // The bouncer is a child of the wall, so once the wall is gone its pointer must not be used
    // again.
    if (!wallRef) break;
    bouncer->PlayerBounceBack();
    if (contact < c.expectedBounces) {
      EXPECT_FALSE(collider->IsEnabled()) << "the obstacle is not touched again while the runner moves back";
    }
    Frames(45);  // past the 0.65 s bounce
    EXPECT_TRUE(collider->IsEnabled());
  }
  // A bounce moves the runner back 5 units, so three bounces end at -15. The case that destroys
  // the wall on its first contact still expects -5: the runner's bounce finishes without the
  // bouncer.
  EXPECT_NEAR(runner->GetPosition().z, -5.0f * static_cast<float>(c.expectedBounces), 1e-3f);
  EXPECT_EQ(haptics->OneShots(), std::vector<Engine::HapticType>(c.expectedBounces, Engine::HapticType::HeavyImpact));
  EXPECT_EQ(wallRef == nullptr, c.destroyed);
  if (!c.destroyed) {
    EXPECT_EQ(bouncer->bounceCount, c.countAfter);
  }
}

// A count of 0 gives no bounce at all. Endless bouncers need a positive count but never use it up:
// 3 stays 3 after three contacts. Destroyable ones lose one per contact, so 2 goes to 1 and then
// 0, and reaching 0 destroys the wall.
INSTANTIATE_TEST_SUITE_P(Counts, Bouncer,
                         ::testing::Values(BounceCase{"CountZeroDoesNothing", false, 0, 2, 0, 0, false},
                                           BounceCase{"EndlessKeepsItsCount", false, 3, 3, 3, 3, false},
                                           BounceCase{"WearingOnceIsDestroyedAtOnce", true, 1, 1, 1, 0, true},
                                           BounceCase{"WearingTwiceLastsOneContact", true, 2, 1, 1, 1, false},
                                           BounceCase{"WearingTwiceIsDestroyedOnTheSecond", true, 2, 2, 2, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RunnerTest, ABounceSquashesTheBumperAndItSpringsBackToItsRestScale) {
  BuildRunner();
  Frames(1);
  GameObject* wall = GameObject::CreateDormant("Bouncer");
  Transform* model = GameObject::Create("Spring", wall->GetTransform())->GetTransform();
  // The uneven rest scale matters: a bouncer that sprang back to a plain scale of 1 would leave y
  // at 1 instead of 2 and fail.
  const glm::vec3 rest{1.0f, 2.0f, 1.0f};
  model->SetLocalScale(rest);
  auto* bouncer = wall->AddComponent<BouncerBack>();
  bouncer->bounceCount = 1;
  bouncer->springModel = model;
  wall->Wake();

  bouncer->PlayerBounceBack();
  Frames(3);
  const glm::vec3 squashed = model->GetLocalScale();
  EXPECT_LT(squashed.y, rest.y) << "the pad is pressed down";
  EXPECT_LT(squashed.z, rest.z) << "and flattened against the hit";
  Frames(10);
  // Thirteen frames after the first press the wobble is still running. Both squashes are measured
  // three frames after their press, so they can match only if the second one starts from the rest
  // scale.
  bouncer->PlayerBounceBack();  // mid-wobble: starts again from rest rather than adding to the last squash
  Frames(3);
  EXPECT_NEAR(model->GetLocalScale().y, squashed.y, 1e-4f);
  EXPECT_NEAR(model->GetLocalScale().z, squashed.z, 1e-4f);
  Frames(40);
  EXPECT_EQ(model->GetLocalScale(), rest);

  bouncer->bounceCount = 0;
  bouncer->PlayerBounceBack();
  Frames(3);
  EXPECT_EQ(model->GetLocalScale(), rest) << "a bouncer that does nothing does not move either";
}

TEST_F(RunnerTest, BounceOwnsTheDepthWhileTheRunnerKeepsRunning) {
  BuildRunner();
  Run();
  RunUntilZ(10);
  const float before = runner->GetPosition().z;
  movement->PlayerBounceBackAnim();
  // Twenty frames are a third of a second, about halfway through the 0.65 s bounce. Running alone
  // would have added some 3.3 units by now, so a z below the start shows that the bounce has
  // control.
  Frames(20);
  EXPECT_LT(runner->GetPosition().z, before);
  Frames(40);
  // After 60 frames in all, about 0.35 s of running has followed the bounce, so the runner should
  // be near before - 5 + 3.5. Had it stayed where the bounce left it, it would be at before - 5.
  EXPECT_GT(runner->GetPosition().z, before - 5.0f) << "forward movement goes on once the bounce is over";
  EXPECT_TRUE(movement->IsMovementEnabled());
}

TEST_F(RunnerTest, TheFinishStopsMovementAndTouchAndOtherObjectsAreIgnored) {
  BuildRunner();
  auto* detector = body->AddComponent<DetectorObject>();
  detector->onTriggerEnter.calls.push_back(
      {.target = player, .method = "OnPlayerTriggerEnter", .argument = Engine::Ref<Engine::Object>(detector)});
  Piece("Crate", 4, 1)->Wake();
  GameObject* finish = Piece("FinishLine", 12, 1);
  finish->SetTag(Keys::TAG_FINISH);
  finish->Wake();
  Run();
  RunUntilZ(8);
  EXPECT_TRUE(movement->IsMovementEnabled()) << "the crate is not the finish";
  // Ninety frames would carry the runner another 15 units, well beyond the finish box that begins
  // at z 11.5, so the contact is certain to come within them.
  Frames(90);
  EXPECT_FALSE(movement->IsMovementEnabled());
  EXPECT_FALSE(swerve->IsTouchControlEnabled());
  const auto& entries = log.Entries();
  // Gives the index of the first log entry with exactly this text, or -1. The stop message is
  // checked for presence first, because a -1 for it would pass the order check by itself.
  auto at = [&](const char* text) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].message == text) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(at("Player On Level Stopped."), 0);
  EXPECT_LT(at("Player On Level Stopped."), at("Player On Level Completed!"));
}

TEST_F(RunnerTest, AnEmptyDetectorIsNotTheFinish) {
  BuildRunner();
  Run();
  auto* detector = GameObject::Create("Detector")->AddComponent<DetectorObject>();
  // This detector has met nothing, so it holds no object whose tag could be read. Both it and a
  // null detector must be ignored without ending the level.
  player->OnPlayerTriggerEnter(detector);
  player->OnPlayerTriggerEnter(nullptr);
  EXPECT_TRUE(movement->IsMovementEnabled());
  EXPECT_FALSE(log.Contains("Player On Level Stopped."));
}

}  // namespace
