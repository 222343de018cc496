// Camera shake: how the amplitude of the shaken camera's noise runs over a shake, how a shake ends,
// which noise is driven, and the designer mistakes the handler reports and corrects.

#include "camera/vistrel_cam_shake_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/camera_noise.h"
#include "engine/camera/noise_profile.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/content.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

namespace {

using namespace CorvalePackages::CameraTransition;
using Engine::CameraNoise;
using Engine::GameObject;
using Engine::VirtualCamera;

// Durations below are turned into frame counts with this step, and their tolerances are given as
// multiples of it, because a shake can only end on a frame boundary.
constexpr float FRAME = 1.0f / 60.0f;
// The two warnings are matched as text in the log, so rewording them in the handler means changing
// them here too.
constexpr const char* ADDED_NOISE_WARNING =
    "(i) There is no noise profile on virtual cam, it has been set as 'Quavern - 6D Shake' automatically.";
constexpr const char* FADE_WARNING =
    "'FadeOutTime' can't be larger than 'ShakeTime' ! It has been set to 1/4 of shakeTime.";

// Each test gets one handler with a noise preset and one bare camera without a noise component, so
// the first shake of that camera has to add one unless the test has done so.
class CamShakeTest : public Engine::Testing::WorldTest {
 protected:
  CamShakeTest() {
    handler = GameObject::Create("VistrelCamShakeHandler")->AddComponent<VistrelCamShakeHandler>();
    handler->noisePreset = preset.get();
  }

  static VirtualCamera* Cam(const char* name) { return GameObject::Create(name)->AddComponent<VirtualCamera>(); }
  static CameraNoise* NoiseOf(VirtualCamera* cam) { return cam->GetGameObject()->GetComponent<CameraNoise>(); }

  /// The amplitude after each frame until the shake is over (at most `limit` frames).
  std::vector<float> AmplitudesUntilCalm(int limit = 200) {
    std::vector<float> amplitudes;
    for (int frame = 0; frame < limit && handler->IsShaking(); ++frame) {
      Frames(1, FRAME);
      amplitudes.push_back(handler->GetNoise()->amplitudeGain);
    }
    return amplitudes;
  }

  std::unique_ptr<Engine::NoiseProfile> preset = Engine::NoiseProfile::MakeSixDShake();
  VistrelCamShakeHandler* handler = nullptr;
  VirtualCamera* cam = Cam("default");
};

TEST_F(CamShakeTest, DefaultsHoldThePowerThenFadeLinearlyToZero) {
  // The defaults, as the checks below read them, are power 0.5, 0.5 s of shaking, frequency 3 and
  // a fade over the last 0.15 s.
  handler->ShakeVirtualCamera(cam);
  const std::vector<float> amplitudes = AmplitudesUntilCalm();
  ASSERT_FALSE(handler->IsShaking());
  // About 0.5 s in all, the first 0.35 s of it at full power.
  EXPECT_NEAR(static_cast<float>(amplitudes.size()) * FRAME, 0.5f, 2 * FRAME);
  // Counts the leading frames at exactly full power. With these defaults that is about 21 frames,
  // 0.35 s at 60 a second.
  int held = 0;
  while (held < static_cast<int>(amplitudes.size()) && amplitudes[held] == 0.5f) ++held;
  EXPECT_NEAR(static_cast<float>(held) * FRAME, 0.35f, 2 * FRAME);
  // Then each frame takes the same step down, 0.5 / 0.15 s per second, to exactly 0.
  const float step = 0.5f * FRAME / 0.15f;
  // The comparison begins between the first two faded frames, since the step from hold to fade may
  // cover only part of a frame, and it leaves out the last entry, where the value stops at 0 and
  // the step can be shorter. In between each step is about 0.056.
  for (size_t i = static_cast<size_t>(held) + 1; i + 1 < amplitudes.size(); ++i)
    EXPECT_NEAR(amplitudes[i - 1] - amplitudes[i], step, 1e-3f) << "frame " << i;
  EXPECT_EQ(amplitudes.back(), 0.0f);
  EXPECT_EQ(handler->GetFadeInterpolator(), 0.0f);
  EXPECT_FLOAT_EQ(handler->GetNoise()->frequencyGain, 3.0f) << "only the amplitude returns to rest";
  Frames(10, FRAME);
  EXPECT_EQ(handler->GetNoise()->amplitudeGain, 0.0f) << "an idle handler leaves the noise alone";
}

TEST_F(CamShakeTest, WithoutFadeOutTheAmplitudeDropsOnTheFrameTheTimerRunsOut) {
  // The arguments after the camera are power, duration, frequency, whether to fade, and fade time.
  // The fade time of 0.1 s must have no effect here because fading is off: full power has to last
  // until the final frame, about the 15th.
  handler->ShakeVirtualCamera(cam, 0.8f, 0.25f, 2, false, 0.1f);
  const std::vector<float> amplitudes = AmplitudesUntilCalm();
  ASSERT_GE(amplitudes.size(), 2u);
  EXPECT_NEAR(static_cast<float>(amplitudes.size()) * FRAME, 0.25f, 1.5f * FRAME);
  for (size_t i = 0; i + 1 < amplitudes.size(); ++i) EXPECT_FLOAT_EQ(amplitudes[i], 0.8f) << "frame " << i;
  EXPECT_EQ(amplitudes.back(), 0.0f);
  EXPECT_EQ(handler->GetShakeTimer(), 0.0f);
  EXPECT_FLOAT_EQ(handler->GetNoise()->frequencyGain, 2.0f);
}

TEST_F(CamShakeTest, AFadeLongerThanTheShakeIsCutToAQuarterOnTheFirstFrame) {
  // A fade of 1 s cannot fit in a shake of 0.5 s, so the first update replaces it with a quarter
  // of the shake, 0.125 s.
  handler->ShakeVirtualCamera(cam, 0.5f, 0.5f, 3, true, 1);
  EXPECT_FLOAT_EQ(handler->fadeOutTime, 1.0f) << "corrected by the update, not by the start";
  Frames(1, FRAME);
  EXPECT_FLOAT_EQ(handler->fadeOutTime, 0.125f);
  EXPECT_TRUE(log.Contains(FADE_WARNING));
  const std::vector<float> amplitudes = AmplitudesUntilCalm();
  int held = 0;
  while (held < static_cast<int>(amplitudes.size()) && amplitudes[held] == 0.5f) ++held;
  // One is added for the frame that made the correction, which ran before the amplitudes were
  // collected. The hold is then 0.5 - 0.125 = 0.375 s, or about 22 frames.
  EXPECT_NEAR(static_cast<float>(held + 1) * FRAME, 0.375f, 2 * FRAME) << "the fade runs over the corrected time";
  EXPECT_FLOAT_EQ(handler->fadeOutTime, 0.125f) << "the correction stays with the handler";
}

TEST_F(CamShakeTest, NoCameraIsReportedAndNothingShakes) {
  handler->testCam = nullptr;
  handler->ShakeWithInspectorValues();
  EXPECT_TRUE(log.Contains("There is no virtual cam to shake! Please assign it."));
  EXPECT_FALSE(handler->IsShaking());
  EXPECT_EQ(handler->GetNoise(), nullptr);
}

TEST_F(CamShakeTest, TheInspectorToolShakesTheTestCamWithTheHandlersSettings) {
  handler->testCam = cam;
  handler->shakeTime = 0.3f;
  handler->shakePower = 1.5f;
  handler->ShakeWithInspectorValues();
  Frames(1, FRAME);
  ASSERT_NE(NoiseOf(cam), nullptr);
  EXPECT_FLOAT_EQ(NoiseOf(cam)->amplitudeGain, 1.5f);
  // The timer starts at the full shake time and loses one frame's duration per update, so after a
  // single frame about 0.283 s is left.
  EXPECT_NEAR(handler->GetShakeTimer(), 0.3f - FRAME, 1e-5f);
}

TEST_F(CamShakeTest, ANoiseIsAddedOnceWithThePresetAndServesLaterShakes) {
  handler->ShakeVirtualCamera(cam);
  CameraNoise* added = NoiseOf(cam);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->noiseProfile.Get(), preset.get());
  // The noise is added by the call itself, before any frame runs, and starts at zero amplitude so
  // that the camera does not jolt ahead of the first update.
  EXPECT_EQ(added->amplitudeGain, 0.0f) << "calm until the shake's first update";
  EXPECT_TRUE(log.Contains(ADDED_NOISE_WARNING));
  // Emptying the log here lets the last check speak for the second shake alone.
  log.Clear();
  AmplitudesUntilCalm();
  handler->ShakeVirtualCamera(cam);
  EXPECT_EQ(handler->GetNoise(), added);
  EXPECT_EQ(cam->GetGameObject()->GetComponents<CameraNoise>().size(), 1u);
  EXPECT_FALSE(log.Contains(ADDED_NOISE_WARNING));
}

TEST_F(CamShakeTest, ANoiseTheDesignerPutOnTheCameraIsDrivenInsteadOfASecondOne) {
  // A second profile of the same kind is made so that comparing pointers can tell the designer's
  // profile from the handler's preset.
  auto own = Engine::NoiseProfile::MakeSixDShake();
  CameraNoise* designed = cam->GetGameObject()->AddComponent<CameraNoise>();
  designed->noiseProfile = own.get();
  // Starting from 0 means the 0.5 read after the frame can only have come from the handler.
  designed->amplitudeGain = 0;
  handler->ShakeVirtualCamera(cam);
  Frames(1, FRAME);
  EXPECT_EQ(handler->GetNoise(), designed);
  EXPECT_EQ(cam->GetGameObject()->GetComponents<CameraNoise>().size(), 1u);
  EXPECT_EQ(designed->noiseProfile.Get(), own.get());
  EXPECT_FLOAT_EQ(designed->amplitudeGain, 0.5f);
  EXPECT_FALSE(log.Contains(ADDED_NOISE_WARNING));
}

TEST_F(CamShakeTest, ShakingAnotherCameraShakesThatOneAndCalmsTheFirst) {
  VirtualCamera* other = Cam("levelEnd");
  handler->ShakeVirtualCamera(cam);
  // Five frames are well inside the hold, so the first camera is still at full power when the
  // shake moves on. Its noise would stay at 0.5 if the handler changed cameras without resetting
  // it.
  Frames(5, FRAME);
  handler->ShakeVirtualCamera(other, 0.9f, 0.5f, 3, true, 0.15f);
  Frames(1, FRAME);
  ASSERT_NE(NoiseOf(other), nullptr);
  EXPECT_FLOAT_EQ(NoiseOf(other)->amplitudeGain, 0.9f);
  EXPECT_EQ(NoiseOf(cam)->amplitudeGain, 0.0f);
  EXPECT_NE(other->GetPose().position, other->GetTransform()->GetPosition()) << "the new camera really shakes";
}

TEST_F(CamShakeTest, ANewShakeReplacesOneInItsFadeOutAndFadesFromFullPower) {
  handler->ShakeVirtualCamera(cam);
  Frames(27, FRAME);  // 0.45 s: well into the fade
  // The fade began at 0.35 s and lasts 0.15 s, so at 0.45 s it is two thirds done and the
  // amplitude is near 0.17. These two assertions make sure the new shake really interrupts a fade.
  ASSERT_LT(handler->GetNoise()->amplitudeGain, 0.5f);
  ASSERT_GT(handler->GetFadeInterpolator(), 0.0f);
  handler->ShakeVirtualCamera(cam, 1, 0.3f, 4, true, 0.1f);
  EXPECT_NEAR(handler->GetShakeTimer(), 0.3f, 1e-6f);
  const std::vector<float> amplitudes = AmplitudesUntilCalm();
  int held = 0;
  while (held < static_cast<int>(amplitudes.size()) && amplitudes[held] == 1.0f) ++held;
  EXPECT_NEAR(static_cast<float>(held) * FRAME, 0.2f, 2 * FRAME);
  ASSERT_LT(static_cast<size_t>(held), amplitudes.size());
  // The new fade lasts 0.1 s, so one frame takes off a sixth and leaves about 0.83. Fade progress
  // carried over from the interrupted shake would give a much lower value.
  EXPECT_NEAR(amplitudes[held], 1.0f - FRAME / 0.1f, 1e-3f) << "the fade starts at the top, not part-way down";
  EXPECT_FLOAT_EQ(handler->GetNoise()->frequencyGain, 4.0f);
}

TEST_F(CamShakeTest, AShakeFollowsTheGamesTimeScale) {
  Engine::Time::SetTimeScale(0.5f);
  handler->ShakeVirtualCamera(cam, 0.5f, 0.5f, 3, false, 0.1f);
  Frames(45, FRAME);  // 0.75 s of real time is 0.375 s of game time
  EXPECT_TRUE(handler->IsShaking());
  // In total 65 frames are about 1.08 s of real time but 0.54 s of game time, just past the 0.5 s
  // shake.
  Frames(20, FRAME);
  EXPECT_FALSE(handler->IsShaking());
  // The time scale is set through a static call and not on an object of this test, so it is put
  // back to 1 rather than left halved.
  Engine::Time::SetTimeScale(1);
}

// The shipped shake: the gameplay set-up's handler shakes the play view with the shipped profile.
TEST_F(CamShakeTest, TheSharedSetUpShakesThePlayViewWithTheShippedProfile) {
  Engine::Content& content = Engine::Content::Current();
  GameObject* gameplay = content.LoadTemplate("templates/gameplay/gameplay.template.json");
  ASSERT_NE(gameplay, nullptr);
  Engine::Transform* holder = gameplay->GetTransform()->Find("VistrelCamShakeHandler");
  ASSERT_NE(holder, nullptr);
  const auto* shipped = holder->GetGameObject()->GetComponent<VistrelCamShakeHandler>();
  ASSERT_NE(shipped, nullptr);
  ASSERT_NE(shipped->noisePreset, nullptr);
  const Engine::NoiseOffsets range = shipped->noisePreset->GetRange();
  // The sum is above zero as soon as one of sideways movement, vertical movement or roll has a
  // range, so a profile may leave some of them still.
  EXPECT_GT(range.position.x + range.position.y + range.rotationDegrees.z, 0.0f) << "a profile that moves";
  ASSERT_NE(shipped->testCam, nullptr);
  EXPECT_EQ(shipped->testCam->GetGameObject()->GetName(), "default");
  // Settings within this limit do not set off the correction that a fade longer than its shake
  // gets on the first update.
  EXPECT_LE(shipped->fadeOutTime, shipped->shakeTime);
  for (const std::string& problem : content.Problems()) {
    EXPECT_EQ(problem.find("data/camera/"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("VistrelCamShakeHandler"), std::string::npos) << problem;
  }
}

}  // namespace
