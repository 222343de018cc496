/*
 * Checks the smooth noise function and the camera shake built on it. The first tests sample the
 * function directly for its range and continuity. The fixture then puts a CameraNoise beside a
 * virtual camera, lets the brain follow that camera, and compares the brain's pose with the
 * camera's own transform, which the shake leaves still. Some tests read the offsets from the noise
 * component instead, and one checks both, so that what is computed and what reaches the view stay
 * within the same range.
 */
#include "engine/camera/camera_noise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

TEST(SmoothNoise, StaysWithinUnitRangeAndUsesIt) {
  float lowest = 0, highest = 0;
  for (int i = 0; i < 200000; ++i) {
    // The inputs run from -500 to about 2240, so negative positions are covered as well as
    // positive ones.
    const float value = SmoothNoise(i * 0.0137 - 500);
    ASSERT_LE(std::abs(value), 1.0f) << i;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // The bound alone would also hold for a function that is zero everywhere; these two checks make
  // it use its range.
  EXPECT_LT(lowest, -0.6f);
  EXPECT_GT(highest, 0.6f);
}

TEST(SmoothNoise, IsContinuous) {
  for (int i = 0; i < 20000; ++i) {
    const double x = i * 0.0173;
    // A change below 0.001 over a step of 0.0001 allows a slope of at most 10.
    EXPECT_LT(std::abs(SmoothNoise(x + 1e-4) - SmoothNoise(x)), 1e-3f) << x;
  }
}

class CameraNoiseTest : public WorldTest {
 protected:
  void SetUp() override {
    profile = NoiseProfile::MakeSixDShake();
    brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    GameObject* object = GameObject::Create("vcam");
    object->GetTransform()->SetPosition({1, 2, 3});
    object->GetTransform()->SetEulerAngles({0, 90, 0});
    camera = object->AddComponent<VirtualCamera>();
    noise = object->AddComponent<CameraNoise>();
    // The component gets a plain pointer; the fixture owns the profile and has to keep it while
    // frames run.
    noise->noiseProfile = profile.get();
  }
  /// The brain's offset from the camera's still pose: position in camera axes, and the rotation angle.
  void Offset(glm::vec3& local, float& angleDegrees) const {
    const Transform* still = camera->GetTransform();
    // Undoing the camera's rotation turns a world offset into camera axes. With the yaw of 90 set
    // above, a shift along world x shows up as local z, so mixing up the two spaces would be
    // noticed.
    local = glm::inverse(still->GetRotation()) * (brain->GetTransform()->GetPosition() - still->GetPosition());
    const glm::quat delta = glm::inverse(still->GetRotation()) * brain->GetTransform()->GetRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push w slightly above 1, where acos would give NaN, hence the limit.
    angleDegrees = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(delta.w))));
  }

  std::unique_ptr<NoiseProfile> profile;
  CameraBrain* brain = nullptr;
  VirtualCamera* camera = nullptr;
  CameraNoise* noise = nullptr;
};

TEST_F(CameraNoiseTest, ZeroAmplitudeChangesNothing) {
  noise->amplitudeGain = 0;
  noise->frequencyGain = 3;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    glm::vec3 local;
    float angle = 0;
    Offset(local, angle);
    // Position must match exactly, while the angle gets a small tolerance because it is recovered
    // through acos.
    ASSERT_EQ(brain->GetTransform()->GetPosition(), camera->GetTransform()->GetPosition()) << frame;
    ASSERT_LT(angle, 1e-3f) << frame;
  }
}

TEST_F(CameraNoiseTest, UnitAmplitudeShakesWithinTheProfilesRange) {
  const NoiseOffsets range = profile->GetRange();
  // Turns about three axes can combine to one larger than each of them, but not larger than their
  // sum.
  const float rotationBound = range.rotationDegrees.x + range.rotationDegrees.y + range.rotationDegrees.z;
  float largestMove = 0;
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    const NoiseOffsets offsets = noise->GetOffsets();
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_LE(std::abs(offsets.position[axis]), range.position[axis] + 1e-6f) << frame;
      ASSERT_LE(std::abs(offsets.rotationDegrees[axis]), range.rotationDegrees[axis] + 1e-6f) << frame;
    }
    glm::vec3 local;
    float angle = 0;
    Offset(local, angle);
    // The tolerance is wider than for the raw offsets, as these values went through world space
    // and back.
    for (int axis = 0; axis < 3; ++axis) ASSERT_LE(std::abs(local[axis]), range.position[axis] + 1e-5f) << frame;
    ASSERT_LE(angle, rotationBound + 1e-3f) << frame;
    largestMove = std::max(largestMove, glm::length(local));
  }
  EXPECT_GT(largestMove, 0.25f * glm::length(range.position)) << "the shake must actually move the camera";
}

TEST_F(CameraNoiseTest, AmplitudeGainScalesTheOffsets) {
  Frames(10);
  const NoiseOffsets unit = noise->GetOffsets();
  noise->amplitudeGain = 2.5f;
  // No frame runs between the two readings, so both sample the same moment and differ by the gain
  // alone.
  const NoiseOffsets scaled = noise->GetOffsets();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(scaled.position[axis], unit.position[axis] * 2.5f);
    EXPECT_FLOAT_EQ(scaled.rotationDegrees[axis], unit.rotationDegrees[axis] * 2.5f);
  }
}

// Raising the frequency gain speeds the pattern up from where it is, without a jump in the picture.
TEST_F(CameraNoiseTest, FrequencyGainChangeDoesNotJump) {
  Frames(30);
  const NoiseOffsets before = noise->GetOffsets();
  // After 0.5 s, multiplying the whole elapsed time by 3 would leap to 1.5 s in the pattern.
  // Adding up the steps instead moves it on by 3/60 = 0.05 s.
  noise->frequencyGain = 3;
  Frames(1);
  const NoiseOffsets after = noise->GetOffsets();
  EXPECT_LT(glm::length(after.position - before.position), 0.05f);
}

TEST_F(CameraNoiseTest, MissingProfileWarnsOnceAndDoesNotShake) {
  noise->noiseProfile = nullptr;
  Frames(30);
  EXPECT_EQ(brain->GetTransform()->GetPosition(), camera->GetTransform()->GetPosition());
  EXPECT_TRUE(log.Contains("camera noise 'vcam': no noise profile; it does not shake"));
  // Thirty frames without a profile must give one warning, not one per frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace Engine::Testing
