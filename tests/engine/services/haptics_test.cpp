// The haptics service: the recorder tests read, the default gamepad service without a gamepad, and how
// patterns feel on a gamepad's two motors.

#include "engine/services/haptics.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/services/internal/haptics_gamepad.h"
#include "tests/support/test_world.h"

namespace {

using Engine::GamepadHaptics;
using Engine::HapticRecord;
using Engine::HapticType;

class HapticsTest : public Engine::Testing::WorldTest {
 protected:
  // The installed service is global, so clearing it here keeps one test's recorder out of the next
  // test.
  ~HapticsTest() override { Engine::SetHapticsService(nullptr); }
};

TEST_F(HapticsTest, TheRecorderStampsEachRequestAndClampsContinuousValues) {
  Engine::HapticsRecorder recorder;
  recorder.PlayOneShot(HapticType::MediumImpact);
  Frames(3);
  // Both values lie outside 0..1: the intensity 1.5 has to be recorded as 1 and the sharpness -0.2
  // as 0.
  recorder.PlayContinuous(1.5f, -0.2f, 2);
  recorder.StopContinuous();
  ASSERT_EQ(recorder.Records().size(), 3u);
  EXPECT_EQ(recorder.Records()[0].type, HapticType::MediumImpact);
  // Only the difference is compared, because the frame number at which the test starts does not
  // matter.
  EXPECT_EQ(recorder.Records()[1].frame - recorder.Records()[0].frame, 3);
  EXPECT_FLOAT_EQ(recorder.Records()[1].intensity, 1.0f);
  EXPECT_FLOAT_EQ(recorder.Records()[1].sharpness, 0.0f);
  EXPECT_EQ(recorder.Records()[2].kind, HapticRecord::Kind::StopContinuous);
  EXPECT_FALSE(recorder.Records()[0].felt);
}

TEST_F(HapticsTest, TheRecordKeepsTheLatestRequestsWithinItsCapacity) {
  Engine::HapticsRecorder recorder;
  // Fills the record exactly to its capacity, so the Failure request below is the first that needs
  // an older one to go. How many old ones are dropped is left open: the size may be anything up to
  // the capacity, as long as the newest request is last.
  for (size_t i = 0; i < Engine::IHaptics::RECORD_CAPACITY; ++i) recorder.PlayOneShot(HapticType::Selection);
  recorder.PlayOneShot(HapticType::Failure);
  EXPECT_LE(recorder.Records().size(), Engine::IHaptics::RECORD_CAPACITY);
  EXPECT_EQ(recorder.Records().back().type, HapticType::Failure);
}

TEST_F(HapticsTest, TheServiceIsTheInstalledOneUntilItIsCleared) {
  auto recorder = std::make_shared<Engine::HapticsRecorder>();
  Engine::SetHapticsService(recorder);
  Engine::IHaptics::Current().PlayOneShot(HapticType::Warning);
  EXPECT_EQ(recorder->OneShots(), std::vector<HapticType>{HapticType::Warning});
  Engine::SetHapticsService(nullptr);
  // The cast gives null for another kind of service, so this shows that clearing brings back the
  // gamepad service and not an empty one.
  EXPECT_NE(dynamic_cast<GamepadHaptics*>(&Engine::IHaptics::Current()), nullptr);
}

TEST_F(HapticsTest, WithoutAGamepadEveryRequestIsRecordedAsNotFelt) {
  GamepadHaptics gamepad;
  // The result depends on the machine: with a real gamepad the requests could be felt, so the test
  // is skipped there.
  if (gamepad.ConnectGamepad()) GTEST_SKIP() << "a gamepad is connected to this machine";
  gamepad.PlayOneShot(HapticType::HeavyImpact);
  gamepad.PlayContinuous(0.5f, 0.25f, 1);
  gamepad.StopContinuous();
  ASSERT_EQ(gamepad.Records().size(), 3u);
  for (const HapticRecord& record : gamepad.Records()) EXPECT_FALSE(record.felt);
  EXPECT_EQ(gamepad.Records()[0].type, HapticType::HeavyImpact);
  EXPECT_EQ(gamepad.Records()[1].kind, HapticRecord::Kind::Continuous);
}

TEST(GamepadRumble, ImpactsGrowWithTheirWeightAndNoneIsStill) {
  // The sum of both motors serves as the strength, so an impact may divide it between them in its
  // own way.
  const auto strength = [](HapticType type) {
    const Engine::GamepadRumble rumble = GamepadHaptics::RumbleFor(type);
    return rumble.low + rumble.high;
  };
  EXPECT_LT(strength(HapticType::LightImpact), strength(HapticType::MediumImpact));
  EXPECT_LT(strength(HapticType::MediumImpact), strength(HapticType::HeavyImpact));
  // Goes through the enumerators by number and relies on None being the last: a type placed after
  // None would not be checked here.
  for (int kind = 0; kind < static_cast<int>(HapticType::None); ++kind) {
    const Engine::GamepadRumble rumble = GamepadHaptics::RumbleFor(static_cast<HapticType>(kind));
    EXPECT_GT(rumble.low + rumble.high, 0.0f) << kind;
    EXPECT_GT(rumble.milliseconds, 0u) << kind;
  }
  const Engine::GamepadRumble none = GamepadHaptics::RumbleFor(HapticType::None);
  EXPECT_EQ(none.low + none.high, 0.0f);
}

TEST(GamepadRumble, SharpnessMovesTheStrengthToTheFastMotor) {
  // At sharpness 0 the whole intensity of 0.8 goes to the low motor, at sharpness 1 to the high
  // one. The duration goes in as seconds and comes out as milliseconds, 1.5 becoming 1500.
  const Engine::GamepadRumble soft = GamepadHaptics::RumbleForContinuous(0.8f, 0.0f, 1.5f);
  const Engine::GamepadRumble sharp = GamepadHaptics::RumbleForContinuous(0.8f, 1.0f, 1.5f);
  EXPECT_FLOAT_EQ(soft.low, 0.8f);
  EXPECT_FLOAT_EQ(soft.high, 0.0f);
  EXPECT_FLOAT_EQ(sharp.high, 0.8f);
  EXPECT_EQ(soft.milliseconds, 1500u);
  // The duration is unsigned, so a negative time has to end as 0 and not wrap round to a very long
  // rumble.
  EXPECT_EQ(GamepadHaptics::RumbleForContinuous(2, 0.5f, -1).milliseconds, 0u);
}

}  // namespace
