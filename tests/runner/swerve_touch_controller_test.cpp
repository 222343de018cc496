// The swerve control driven the way a finger drives it: pointer events injected into the event system at
// screen positions, onto a full-screen image that carries the controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "runner/swerve_touch_controller.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::StraightRunnerStarterSetup::SwerveTouchController;
using Engine::GameObject;
using Engine::InputEventType;
using Engine::Transform;

// Drives the swerve control with pointer events and reads the result off the transforms it moves.
// SwerveTest builds a small rig for a test, and its Press, DragBy and Release helpers each inject
// one event and run one frame, so input and animation advance together. A drag counts only after a
// press and a first drag event, which PressAndStartDrag supplies. From there the tests follow
// movement per pixel, clamping, leaning, the opening hint, and limits that are narrowed or
// replaced. The runner's x is compared in world space, while the width steps are checked in the
// road's local space.
constexpr glm::vec2 CENTRE{540, 960};

/// Yaw in degrees within (-180, 180].
float SignedYaw(const Transform& transform) {
  // A small turn to the left reads as a large angle, so 340 becomes 340 - 360 = -20 and the lean
  // tests can compare signs. Exactly 180 stays 180.
  const float yaw = transform.GetLocalEulerAngles().y;
  return yaw > 180.0f ? yaw - 360.0f : yaw;
}

class SwerveTest : public Engine::Testing::WorldTest {
 protected:
  // CENTRE is the middle of this 1080 by 1920 screen. A test that wants another size sets it
  // before calling Build and presses at points that fit that size.
  SwerveTest() { Engine::EventSystem::Current().SetScreenSize({1080, 1920}); }

  /// The rig of the gameplay set-up: a runner whose child moves sideways, the road's limits under a
  /// road scaled 1.5 wide (local +-2, world +-3), and the touch image over the whole screen.
  void Build(bool withGesturePanel = true, float limit = 2) {
    // The scale keeps local and world limits apart: local 2 stands at world 2 * 1.5 = 3, so a
    // clamp that mixed the two spaces would stop the runner at the wrong x.
    GameObject* road = GameObject::Create("Road");
    road->GetTransform()->SetLocalScale({1.5f, 1, 1});
    minClamp = GameObject::Create("MinClamp", road->GetTransform())->GetTransform();
    maxClamp = GameObject::Create("MaxClamp", road->GetTransform())->GetTransform();
    minClamp->SetLocalPosition({-limit, 0, 0});
    // The right limit lies 40 along z, so the width tests can tell when a step changes more than
    // x.
    maxClamp->SetLocalPosition({limit, 0, 40});

    GameObject* runner = GameObject::Create("Runner");
    leftRight = GameObject::Create("LeftRight", runner->GetTransform())->GetTransform();
    visual = GameObject::Create("Visual", leftRight)->GetTransform();

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    if (withGesturePanel) {
      gesturePanel = GameObject::Create("GesturePanel")->GetTransform();
    }
    // The panel stays dormant until its references are filled in, so the controller wakes with its
    // limits, hint and rotating transform already set.
    GameObject* panel = GameObject::CreateDormant("SwervePanel");
    panel->GetTransform()->SetParent(canvasObject->GetTransform(), false);
    auto* rect = panel->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so a
    // press anywhere on the screen lands on it.
    rect->SetAnchorMin(glm::vec2(0));
    rect->SetAnchorMax(glm::vec2(1));
    rect->SetSizeDelta(glm::vec2(0));
    // The image is invisible but has to keep taking touches, because presses reach the controller
    // through it.
    panel->AddComponent<Engine::Image>()->SetAlpha(0);
    swerve = panel->AddComponent<SwerveTouchController>();
    swerve->leftRightTR = leftRight;
    swerve->initMinClampTR = minClamp;
    swerve->initMaxClampTR = maxClamp;
    swerve->gesturePanel = gesturePanel;
    swerve->isRotatingEnableOnSwerve = true;
    swerve->rotatingTr = visual;
    panel->Wake();
    swerve->OnGameIsStarted.Add([this] { ++started; });
    Frames(1);
  }

  void Inject(InputEventType type, glm::vec2 at) {
    Engine::EventSystem::Current().InjectPointer(type, at);
    // A frame per event means that five drags are also five frames of leaning, so the number of
    // calls in a test matters as well as the pixels.
    Frames(1);
  }
  void Press(glm::vec2 at) { Inject(InputEventType::PointerDown, at); }
  void Release(glm::vec2 at) { Inject(InputEventType::PointerUp, at); }
  /// Moves the held pointer by `dx` pixels in one event from where it last was.
  void DragBy(float dx) {
    pointer.x += dx;
    Inject(InputEventType::PointerMove, pointer);
  }
  /// Presses at `at` and makes the first drag event (past the drag threshold), which moves nothing.
  void PressAndStartDrag(glm::vec2 at) {
    // Pointer events carry absolute positions, and Press alone leaves this field as it was. It has
    // to be set here or DragBy would start from the previous gesture's last point.
    pointer = at;
    Press(at);
    DragBy(20);
  }
  float X() const { return leftRight->GetPosition().x; }

  SwerveTouchController* swerve = nullptr;
  Transform *leftRight = nullptr, *visual = nullptr, *minClamp = nullptr, *maxClamp = nullptr;
  Transform* gesturePanel = nullptr;
  glm::vec2 pointer{0};
  int started = 0;
};

// At 0.02 world units a pixel, 100 pixels give 2.0, and 25 back take off 0.5, leaving 1.5. The 20
// pixels of the first drag event are not made up later.
TEST_F(SwerveTest, FirstDragAfterAPressMovesNothingThenEachPixelMovesTwoHundredths) {
  Build();
  PressAndStartDrag(CENTRE);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  DragBy(100);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
  DragBy(-25);
  EXPECT_NEAR(X(), 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(leftRight->GetPosition().z, 0.0f) << "only the horizontal part moves the runner";
}

TEST_F(SwerveTest, TheSameShareOfTheScreenMovesTheGunAlikeOnEveryScreenSize) {
  // A phone half the reference width: 50 of its pixels are 100 of the reference canvas.
  Engine::EventSystem::Current().SetScreenSize({540, 960});
  Build();
  PressAndStartDrag({270, 480});
  DragBy(50);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
  // The factor doubles from 0.02 to 0.04 on the half-size screen, so 50 pixels * 0.04 = 2.0, the
  // same distance as 100 pixels at full size.
  EXPECT_NEAR(swerve->GetWorldUnitsPerScreenPixel(), 0.04f, 1e-6f);
}

struct ClampCase {
  const char* name;
  std::vector<float> drags;  ///< pixels per drag event after the first
  // Drags are worth 0.02 a pixel before clamping. In the last case 300 pixels would reach 6 but
  // stop at 3, and 50 back give 2: the overshoot is dropped, or the runner would still be stuck at
  // the edge.
  float expectedWorldX;
};

class SwerveClamp : public SwerveTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SwerveClamp, StopsAtTheLimitsInWorldSpace) {
  Build();
  PressAndStartDrag(CENTRE);
  for (float dx : GetParam().drags) DragBy(dx);
  EXPECT_NEAR(X(), GetParam().expectedWorldX, 1e-4f);
}

// The road is 1.5 wide in scale, so the limits at local +-2 stand at world +-3, past a local clamp.
INSTANTIATE_TEST_SUITE_P(Limits, SwerveClamp,
                         ::testing::Values(ClampCase{"InsideTheLane", {120}, 2.4f},
                                           ClampCase{"PastTheRight", {100, 100, 100}, 3.0f},
                                           ClampCase{"PastTheLeft", {-400}, -3.0f},
                                           ClampCase{"BackFromTheRightEdge", {300, -50}, 2.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SwerveTest, LeansIntoARightwardDragAndTurnsBackWhenDragsStop) {
  Build();
  PressAndStartDrag(CENTRE);
  // Small drags keep the runner well inside the road, 5 * 8 * 0.02 = 0.8, so the lean is measured
  // without the clamp playing a part.
  for (int i = 0; i < 5; ++i) DragBy(8);
  const float leaned = SignedYaw(*visual);
  EXPECT_GT(leaned, 10.0f);
  EXPECT_LE(leaned, 35.0f + 1e-3f);
  Frames(30);  // held still: no drag events
  EXPECT_NEAR(SignedYaw(*visual), 0.0f, 1e-3f);
  for (int i = 0; i < 5; ++i) DragBy(-8);
  EXPECT_LT(SignedYaw(*visual), -10.0f);
}

// The finger lifts at x 610 and comes down at 100. Measured from the old point, that would be 510
// pixels to the left and would throw the runner onto the left limit, so a new press has to begin a
// new origin.
TEST_F(SwerveTest, LiftingTheFingerAndPressingElsewhereDoesNotJump) {
  Build();
  PressAndStartDrag(CENTRE);
  DragBy(50);
  ASSERT_NEAR(X(), 1.0f, 1e-4f);
  Release(pointer);
  PressAndStartDrag({100, 300});
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
  DragBy(50);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
}

TEST_F(SwerveTest, SwitchedOffTheImageTakesNoTouchesAndDragsNeitherMoveNorLean) {
  Build();
  PressAndStartDrag(CENTRE);
  // The control goes off in the middle of a held drag, so the drag already under way has to stop
  // having any effect, not just later presses.
  swerve->TouchControlToggle(false);
  DragBy(100);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_NEAR(SignedYaw(*visual), 0.0f, 1e-3f);
  Release(pointer);
  EXPECT_EQ(Engine::EventSystem::Current().Raycast(CENTRE), nullptr);

  swerve->TouchControlToggle(true);
  PressAndStartDrag(CENTRE);
  DragBy(100);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
}

struct StartCase {
  const char* name;
  bool withGesturePanel;
};

class SwerveStart : public SwerveTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SwerveStart, OnlyTheFirstPressStartsTheGameAndSendsTheHintAway) {
  Build(GetParam().withGesturePanel);
  EXPECT_TRUE(log.Contains("Touch control OnLevelLoaded"));
  EXPECT_FALSE(swerve->IsGameStarted());
  Press(CENTRE);
  Release(CENTRE);
  Press({200, 200});
  Release({200, 200});
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(swerve->IsGameStarted());
  EXPECT_TRUE(swerve->IsTouchControlEnabled());
  // Without a panel the run ends here, having shown that a press still starts the game when there
  // is no hint to hide.
  if (!gesturePanel) return;
  EXPECT_TRUE(gesturePanel->GetGameObject()->ActiveSelf()) << "the hint waits half a second";
  // Long enough for both the wait and the shrink that follows, after which the panel is inactive.
  // The reset must then restore its scale as well as activate it.
  Frames(65);
  EXPECT_FALSE(gesturePanel->GetGameObject()->ActiveSelf());
  swerve->ResetGesturePanel();
  EXPECT_TRUE(gesturePanel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(gesturePanel->GetLocalScale(), glm::vec3(1));
}

INSTANTIATE_TEST_SUITE_P(Panel, SwerveStart,
                         ::testing::Values(StartCase{"WithGesturePanel", true}, StartCase{"WithoutGesturePanel", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SwerveTest, ResettingTheHintWhileItShrinksKeepsItShown) {
  Build();
  Press(CENTRE);
  Frames(40);  // past the delay, mid-shrink
  swerve->ResetGesturePanel();
  // A shrink left running would finish within these frames and hide the panel again, so the reset
  // has to stop it, not only restore the scale.
  Frames(60);
  EXPECT_TRUE(gesturePanel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(gesturePanel->GetLocalScale(), glm::vec3(1));
}

enum class Width { Narrow, Widen };

struct WidthCase {
  const char* name;
  float startLimit;
  std::vector<Width> calls;
  // The step starts at 0.2 and changes by 0.01 before it is applied. Narrowing twice takes 0.19
  // and 0.18 off 2, giving 1.63; widening then raises the step to 0.19 and gives 1.82, not the
  // earlier 1.81. At full width neither step nor limit grows.
  float expectedStep;
  float expectedLimit;  ///< the limits end at -limit and +limit, local
};

class SwerveWidth : public SwerveTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(SwerveWidth, StepsTheLimitsSymmetrically) {
  Build(true, GetParam().startLimit);
  for (Width call : GetParam().calls) {
    if (call == Width::Narrow) {
      swerve->DecreaseSwerveClamp();
    } else {
      swerve->IncreaseSwerveClamp();
    }
    // Each tween ends before the next call, so every step starts from limits at rest.
    Frames(12);  // the 0.15 s tween
  }
  EXPECT_NEAR(swerve->GetClampChangeStepForOneCharacter(), GetParam().expectedStep, 1e-5f);
  EXPECT_NEAR(minClamp->GetLocalPosition().x, -GetParam().expectedLimit, 1e-4f);
  EXPECT_NEAR(maxClamp->GetLocalPosition().x, GetParam().expectedLimit, 1e-4f);
  EXPECT_FLOAT_EQ(maxClamp->GetLocalPosition().z, 40.0f) << "only x changes";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SwerveWidth,
    ::testing::Values(WidthCase{"NarrowOnce", 2, {Width::Narrow}, 0.19f, 1.81f},
                      WidthCase{"NarrowTwice", 2, {Width::Narrow, Width::Narrow}, 0.18f, 1.63f},
                      WidthCase{"NarrowTwiceThenWiden", 2, {Width::Narrow, Width::Narrow, Width::Widen}, 0.19f, 1.82f},
                      WidthCase{"WidenAtFullWidth", 2, {Width::Widen}, 0.2f, 2.0f},
                      // 0.19 + 0.18 + ... + 0.13 = 1.12 passes the centre of a lane 1 wide on each side.
                      WidthCase{"NarrowPastTheCentre", 1, std::vector<Width>(7, Width::Narrow), 0.13f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SwerveTest, NarrowedLaneClampsTheRunner) {
  Build();
  swerve->DecreaseSwerveClamp();
  Frames(12);
  PressAndStartDrag(CENTRE);
  // This asks for 6 world units, but the narrowed limit at local 1.81 stands at 1.81 * 1.5 =
  // 2.715.
  DragBy(300);
  EXPECT_NEAR(X(), 1.81f * 1.5f, 1e-3f);
  // Only the limit transforms go back to full width. The remembered lane width does not, so the
  // two disagree from here on.
  swerve->SetInitClampToDefaultPos();
  DragBy(100);
  EXPECT_NEAR(X(), 3.0f, 1e-4f);
  EXPECT_NEAR(swerve->GetDynamicMaxPointX(), 1.81f, 1e-4f) << "the lane state stays";
}

TEST_F(SwerveTest, ReplacedLimitsClampUntilTheRoadsAreBack) {
  Build();
  Transform* narrowMin = GameObject::Create("NarrowMin")->GetTransform();
  Transform* narrowMax = GameObject::Create("NarrowMax")->GetTransform();
  // These limits have no scaled parent, and their unequal distances from the centre show that each
  // side is clamped by its own transform.
  narrowMin->SetPosition({-1, 0, 0});
  narrowMax->SetPosition({0.5f, 0, 0});
  swerve->SetClampTransforms(narrowMin, narrowMax);
  PressAndStartDrag(CENTRE);
  DragBy(100);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  DragBy(-200);
  EXPECT_NEAR(X(), -1.0f, 1e-4f);
  swerve->ResetClampToInit();
  DragBy(-200);
  EXPECT_NEAR(X(), -3.0f, 1e-4f);
}

}  // namespace
