/*
 * Checks which virtual camera drives the main camera and how the view passes from one to the next.
 * The fixture tests make cameras with Cam, step the world with Frames so that the brain updates,
 * and then read the brain's choice or the pose of its object. The highest priority wins, and among
 * equals the one activated last, so a camera made later with the default priority takes over. A
 * test that wants a blend must give the first camera a frame before making the next. The blend
 * curves are tested by themselves, without a world.
 */
#include "engine/camera/camera_brain.h"

#include <gtest/gtest.h>

#include "engine/camera/lens.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

class CameraBrainTest : public WorldTest {
 protected:
  void SetUp() override {
    brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    // A linear blend of one second makes the numbers easy to predict: at 60 frames a second, each
    // frame covers 1/60 of the way.
    brain->defaultBlend = {.style = CameraBlendStyle::Linear, .time = 1};
  }
  // Makes an object carrying a virtual camera. The object is active while it is put together and
  // the active flag is applied last, so pass false to choose the moment of activation yourself.
  VirtualCamera* Cam(const char* name, glm::vec3 position, float yawDegrees, float fov, int priority = 10,
                     bool active = true) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles({0, yawDegrees, 0});
    auto* camera = object->AddComponent<VirtualCamera>();
    camera->fieldOfView = fov;
    camera->priority = priority;
    object->SetActive(active);
    return camera;
  }
  glm::vec3 Position() const { return brain->GetTransform()->GetPosition(); }
  float Yaw() const { return brain->GetTransform()->GetEulerAngles().y; }
  // SetUp adds no lens itself, so this relies on the brain's object carrying one by the time it is
  // called.
  float Fov() const { return brain->GetGameObject()->GetComponent<CameraLens>()->fieldOfView; }

  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, FirstLiveCameraIsTakenAtOnce) {
  Cam("start", {0, 5, -10}, 0, 40);
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Position(), glm::vec3(0, 5, -10));
  EXPECT_FLOAT_EQ(Fov(), 40);
}

TEST_F(CameraBrainTest, OneSecondLinearBlendIsHalfWayAtHalfASecond) {
  Cam("a", {0, 0, 0}, 0, 40);
  Frames(1);
  VirtualCamera* b = Cam("b", {10, 0, 0}, 90, 80, 10, false);
  b->GetGameObject()->SetActive(true);  // same priority, activated later: it wins
  // Thirty frames are 0.5 s of a 1 s blend, so every value is half way: x from 0 to 10 gives 5,
  // yaw from 0 to 90 gives 45, field of view from 40 to 80 gives 60.
  Frames(30);
  EXPECT_EQ(brain->GetLiveCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(Yaw(), 45.0f, 1e-2f);
  EXPECT_NEAR(Fov(), 60.0f, 1e-3f);
  Frames(30);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);
}

TEST_F(CameraBrainTest, CutIsImmediate) {
  Cam("a", {0, 0, 0}, 0, 40);
  Frames(1);
  // The time is left at one second on purpose: the Cut style alone must be enough to skip the
  // blend.
  brain->defaultBlend = {.style = CameraBlendStyle::Cut, .time = 1};
  Cam("b", {10, 0, 0}, 90, 80);
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Position(), glm::vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(Fov(), 80);
}

TEST_F(CameraBrainTest, ZeroTimeBlendIsACut) {
  Cam("a", {0, 0, 0}, 0, 40);
  Frames(1);
  // The style stays Linear here, so progress must not be worked out by dividing by this zero.
  brain->defaultBlend.time = 0;
  Cam("b", {10, 0, 0}, 0, 40);
  Frames(1);
  EXPECT_EQ(Position(), glm::vec3(10, 0, 0));
}

TEST_F(CameraBrainTest, DeactivatingTheLiveCameraHandsOverToTheNextByPriority) {
  // The cameras are made out of priority order, so neither the first nor the last made can win by
  // its place alone.
  VirtualCamera* low = Cam("low", {1, 0, 0}, 0, 60, 5);
  VirtualCamera* high = Cam("high", {2, 0, 0}, 0, 60, 20);
  VirtualCamera* middle = Cam("middle", {3, 0, 0}, 0, 60, 10);
  Frames(1);
  EXPECT_EQ(brain->GetLiveCamera(), high);
  // The live camera is taken away in three ways in turn: its object is deactivated, its component
  // disabled, its object destroyed. Each must lead to the next lower priority, 20 to 10 to 5 and
  // then to none.
  high->GetGameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(brain->GetLiveCamera(), middle);
  middle->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->GetLiveCamera(), low);
  Destroy(low->GetGameObject());
  Frames(2);
  EXPECT_EQ(brain->GetLiveCamera(), nullptr);
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraBrainTest, ReactivatedCameraWinsATieAgain) {
  VirtualCamera* first = Cam("first", {1, 0, 0}, 0, 60);
  VirtualCamera* second = Cam("second", {2, 0, 0}, 0, 60);
  Frames(1);
  EXPECT_EQ(brain->GetLiveCamera(), second);
  // No frame runs between the two calls, so the brain never sees the camera gone; the tie has to
  // be decided by the order of activation itself.
  first->GetGameObject()->SetActive(false);
  first->GetGameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(brain->GetLiveCamera(), first);
}

// Changing cameras in mid-blend starts the new blend where the view is, so the picture does not jump.
TEST_F(CameraBrainTest, SwitchInMidBlendStartsFromTheCurrentView) {
  Cam("a", {0, 0, 0}, 0, 40);
  Frames(1);
  Cam("b", {10, 0, 0}, 0, 40);
  // Half way from a to b the view is at x = 5. The way on to c is about 11.2 long, so one frame
  // moves about 0.19, whereas starting from either camera's own place would jump by 5.
  Frames(30);
  const glm::vec3 before = Position();
  Cam("c", {0, 10, 0}, 0, 40);
  Frames(1);
  EXPECT_LT(glm::length(Position() - before), 0.5f) << "one frame of a 1 s blend moves only a little";
  Frames(60);
  EXPECT_NEAR(glm::length(Position() - glm::vec3(0, 10, 0)), 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, FollowAndLookAtTargetsWithOffsets) {
  GameObject* player = GameObject::Create("player");
  player->GetTransform()->SetPosition({0, 0, 10});
  VirtualCamera* camera = Cam("follow", {100, 100, 100}, 0, 60);
  camera->follow = player->GetTransform();
  // The player at (0, 0, 10) plus this offset gives (0, 5, 0). The camera's own place at (100,
  // 100, 100) must not show, since a follow target replaces it.
  camera->followOffset = {0, 5, -10};
  camera->lookAt = player->GetTransform();
  camera->trackedObjectOffset = {0, 5, 10};
  Frames(1);
  EXPECT_EQ(Position(), glm::vec3(0, 5, 0));
  const glm::vec3 forward = brain->GetTransform()->GetForward();
  EXPECT_NEAR(forward.x, 0, 1e-5f);
  EXPECT_NEAR(forward.y, 0, 1e-5f) << "aimed at (0, 5, 20), level with the camera";
  EXPECT_NEAR(forward.z, 1, 1e-5f);

  player->GetTransform()->SetPosition({3, 0, 20});
  Frames(1);
  // The new place is reached within one frame: following has no lag.
  EXPECT_EQ(Position(), glm::vec3(3, 5, 10));
}

TEST_F(CameraBrainTest, NoTargetsKeepTheCamerasOwnPose) {
  VirtualCamera* camera = Cam("fixed", {4, 2, 1}, 30, 50);
  Frames(1);
  EXPECT_EQ(Position(), glm::vec3(4, 2, 1));
  EXPECT_NEAR(Yaw(), 30, 1e-3f);
  // The pose is read anew each frame, so moving a live camera moves the view without any blend.
  camera->GetTransform()->SetPosition({5, 2, 1});
  Frames(1);
  EXPECT_EQ(Position(), glm::vec3(5, 2, 1));
}

TEST_F(CameraBrainTest, BlendsRunInGameTimeUnlessToldOtherwise) {
  Cam("a", {0, 0, 0}, 0, 40);
  Frames(1);
  Time::SetTimeScale(0.5f);
  Cam("b", {10, 0, 0}, 0, 40);
  // Thirty frames at half speed are 0.25 s of game time, a quarter of the way to 10. The 15
  // unscaled frames that follow add another 0.25 s to the same blend, which reaches 5.
  Frames(30);
  EXPECT_NEAR(Position().x, 2.5f, 1e-3f);
  brain->ignoreTimeScale = true;
  Frames(15);
  EXPECT_NEAR(Position().x, 5.0f, 1e-3f);
}

// Every style starts at the outgoing camera and ends at the incoming one; at a quarter of the way the
// styles order from slowest to fastest start.
TEST(CameraBlend, StylesRunFromZeroToOneInTheirOrderOfSpeed) {
  const CameraBlendStyle slowToFast[] = {CameraBlendStyle::HardIn,    CameraBlendStyle::EaseIn,
                                         CameraBlendStyle::EaseInOut, CameraBlendStyle::Linear,
                                         CameraBlendStyle::EaseOut,   CameraBlendStyle::HardOut};
  // Starting at zero means that even the slowest style must have left the start by a quarter of
  // the way.
  float previous = 0;
  for (CameraBlendStyle style : slowToFast) {
    const CameraBlendDefinition blend{.style = style, .time = 1};
    EXPECT_FLOAT_EQ(blend.Evaluate(0), 0) << static_cast<int>(style);
    EXPECT_FLOAT_EQ(blend.Evaluate(1), 1) << static_cast<int>(style);
    EXPECT_GT(blend.Evaluate(0.25f), previous) << static_cast<int>(style);
    previous = blend.Evaluate(0.25f);
    // No style may run backwards. Rounding in t can carry the last step past 1, so the curve must
    // not drop there either.
    for (float t = 0; t < 1; t += 0.05f) EXPECT_LE(blend.Evaluate(t), blend.Evaluate(t + 0.05f)) << t;
  }
  const CameraBlendDefinition custom{
      .style = CameraBlendStyle::Custom,
      .time = 1,
      .customCurve = {{.time = 0, .value = 0}, {.time = 0.5f, .value = 0.9f}, {.time = 1, .value = 1}}};
  // Between keys the curve is linear: half way from 0 to 0.9 is 0.45, and half way from 0.9 to 1
  // is 0.95.
  EXPECT_NEAR(custom.Evaluate(0.25f), 0.45f, 1e-6f);
  EXPECT_NEAR(custom.Evaluate(0.75f), 0.95f, 1e-6f);
}

}  // namespace Engine::Testing
