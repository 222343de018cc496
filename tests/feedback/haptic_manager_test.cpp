// The haptic manager: pattern lookup, the one-shot permission period, continuous patterns, the test keys,
// and the shipped patterns asset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/services/haptics.h"
#include "engine/ui/event_system.h"
#include "feedback/haptic_manager.h"
#include "feedback/haptic_test.h"
#include "tests/support/test_world.h"

namespace {

using Engine::HapticRecord;
using Engine::HapticType;

// Turns the frame counts of the period cases into time: 6 frames are 0.1 s and 15 are 0.25 s.
constexpr float FRAME = 1.0f / 60.0f;

// Puts a recorder in place of the haptics service, so the tests compare the requests the manager
// sends without needing a device.
class HapticManagerTest : public Engine::Testing::WorldTest {
 protected:
  // "Hit" is listed twice with different types so that a lookup picking the wrong entry shows up.
  // "Buzz" is the one continuous pattern, with values that the tests later expect in the record.
  HapticManagerTest() {
    Engine::SetHapticsService(haptics);
    settings->hapticData = {
        {.hapticName = "Hit", .hapticType = HapticType::LightImpact},
        {.hapticName = "Hit", .hapticType = HapticType::HeavyImpact},
        {.hapticName = "Shoot", .hapticType = HapticType::RigidImpact},
        {.hapticName = "Buzz",
         .isContinuousHaptic = true,
         .continuousHapticIntensity = 0.7f,
         .continuousHapticSharpness = 0.1f,
         .continuousHapticDuration = 0.5f},
    };
    manager = Engine::GameObject::Create("Haptics")->AddComponent<HapticManager>();
    manager->hapticSettings = settings.get();
    Frames(1);
  }
  // The service is global, so it is cleared here to keep later tests from reaching this fixture's
  // recorder.
  ~HapticManagerTest() override { Engine::SetHapticsService(nullptr); }

  size_t Count(HapticRecord::Kind kind) const {
    size_t count = 0;
    for (const HapticRecord& record : haptics->Records()) count += record.kind == kind;
    return count;
  }

  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
  // Owned by the fixture; the manager gets a plain pointer, so this must live as long as the
  // manager may play from it.
  std::unique_ptr<HapticSettings> settings = Engine::Asset::Make<HapticSettings>();
  HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, PlaysTheFirstPatternOfAName) {
  manager->Haptic("Hit");
  EXPECT_EQ(haptics->OneShots(), std::vector<HapticType>{HapticType::LightImpact});
}

// Compares the log's length with a count taken first, so lines written during setup do not matter.
TEST_F(HapticManagerTest, AnUnknownNameDoesNothingAndSaysNothing) {
  const size_t lines = log.Entries().size();
  manager->Haptic("hit");  // names are case-sensitive
  manager->Haptic("Missing");
  EXPECT_TRUE(haptics->Records().empty());
  EXPECT_EQ(log.Entries().size(), lines);
  EXPECT_TRUE(manager->IsHapticsEnabled()) << "nothing played, so no permission period began";
}

// The 30 frames afterwards show that the second request is discarded, not held back and played
// later.
TEST_F(HapticManagerTest, ASecondOneShotInTheSameFrameIsDropped) {
  manager->Haptic("Hit");
  manager->Haptic("Shoot");
  Frames(30);
  EXPECT_EQ(haptics->OneShots(), std::vector<HapticType>{HapticType::LightImpact});
}

struct PeriodCase {
  const char* name;
  int framesBetween;
  bool secondPlays;
};

// Joins the fixture with a parameter, so each gap runs as its own test with a fresh manager and no
// period left over from another case.
class HapticPeriod : public HapticManagerTest, public ::testing::WithParamInterface<PeriodCase> {};

// The fixture leaves the permission period at its default, which therefore has to lie between the
// two gaps, 0.1 s and 0.25 s, for both cases to hold.
TEST_P(HapticPeriod, OneShotsWaitForThePermissionPeriod) {
  manager->Haptic("Hit");
  Frames(GetParam().framesBetween, FRAME);
  manager->Haptic("Shoot");
  const std::vector<HapticType> expected =
      GetParam().secondPlays ? std::vector{HapticType::LightImpact, HapticType::RigidImpact}
                             : std::vector{HapticType::LightImpact};
  EXPECT_EQ(haptics->OneShots(), expected);
}

// The last argument builds the test name suffix, where GoogleTest accepts no spaces; the case
// names are run together for that reason. The inner param is the PeriodCase.
INSTANTIATE_TEST_SUITE_P(Gaps, HapticPeriod,
                         ::testing::Values(PeriodCase{"TenthOfASecond", 6, false}, PeriodCase{"QuarterSecond", 15, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The switch guards one-shots alone: "Buzz" still reaches the service while it is off.
TEST_F(HapticManagerTest, SwitchedOffBlocksOneShotsButNotContinuousPatterns) {
  manager->isHapticOn = false;
  manager->Haptic("Hit");
  manager->Haptic("Buzz");
  EXPECT_TRUE(haptics->OneShots().empty());
  EXPECT_EQ(Count(HapticRecord::Kind::Continuous), 1u);
}

// A started pattern counts as playing until StopContinuousHaptic is called, even once its duration
// has run out. Without a stop, the second "Buzz" is ignored.
TEST_F(HapticManagerTest, AContinuousPatternPlaysOnceUntilStopped) {
  manager->Haptic("Buzz");
  Frames(60);  // well past its half-second duration
  manager->Haptic("Buzz");
  ASSERT_EQ(Count(HapticRecord::Kind::Continuous), 1u);
  // Read before the later calls add records; the front entry is the first "Buzz", as nothing was
  // played earlier.
  const HapticRecord& played = haptics->Records().front();
  EXPECT_FLOAT_EQ(played.intensity, 0.7f);
  EXPECT_FLOAT_EQ(played.sharpness, 0.1f);
  EXPECT_FLOAT_EQ(played.durationSeconds, 0.5f);
  manager->Haptic("Hit");
  EXPECT_EQ(haptics->OneShots().size(), 1u) << "continuous patterns start no permission period";

  // The second stop finds nothing playing and sends no request, so one record is expected. After
  // that "Buzz" can start again.
  manager->StopContinuousHaptic();
  manager->StopContinuousHaptic();
  EXPECT_EQ(Count(HapticRecord::Kind::StopContinuous), 1u);
  manager->Haptic("Buzz");
  EXPECT_EQ(Count(HapticRecord::Kind::Continuous), 2u);
}

// The second call is refused as silently as an unknown name: the warning comes once, not per call.
TEST_F(HapticManagerTest, WithoutSettingsNothingPlaysAndOneWarningSaysWhy) {
  manager->hapticSettings = nullptr;
  manager->Haptic("Hit");
  manager->Haptic("Hit");
  EXPECT_TRUE(haptics->Records().empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

// The patterns are added after the manager has started, so this also relies on the list being read
// at the time of the call. HapticTest is given no manager and has to reach it by itself. Key 2 is
// not pressed, so its line must be missing from the log.
TEST_F(HapticManagerTest, TestKeysPlayTheirPatternsAndSayWhich) {
  settings->hapticData.push_back({.hapticName = "Haptic1", .hapticType = HapticType::Success});
  settings->hapticData.push_back({.hapticName = "ContinuousHaptic3", .isContinuousHaptic = true});
  Engine::GameObject::Create("Tester")->AddComponent<HapticTest>();
  auto& events = Engine::EventSystem::Current();
  events.InjectKey('1');
  events.InjectKey('3');
  Frames(1);
  EXPECT_EQ(haptics->OneShots(), std::vector<HapticType>{HapticType::Success});
  EXPECT_EQ(Count(HapticRecord::Kind::Continuous), 1u);
  EXPECT_TRUE(log.Contains("Tester Haptic1", Engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Tester ContinuousHaptic", Engine::LogLevel::Info));
  EXPECT_FALSE(log.Contains("Tester Haptic2", Engine::LogLevel::Info));
}

TEST_F(HapticManagerTest, TheShippedPatternsCoverEveryNameTheGameUses) {
  auto* shipped = Engine::Content::Current().LoadAsset<HapticSettings>("data/haptics/haptic_settings.json");
  ASSERT_NE(shipped, nullptr);
  EXPECT_TRUE(Engine::Content::Current().Problems().empty());
  EXPECT_FLOAT_EQ(shipped->hapticPermissionPeriod, 0.2f);
  // The checks in the loop are not fatal, so one run reports every missing name. The lookup after
  // it is fatal, because its result is dereferenced next.
  for (const char* name : {"BounceBack", "CollectBarrel", "Shoot", "GunUpgrade", "Hit", "Haptic1", "Haptic2",
                           "ContinuousHaptic3"})
    EXPECT_NE(shipped->Find(name), nullptr) << name;
  ASSERT_NE(shipped->Find("ContinuousHaptic3"), nullptr);
  EXPECT_TRUE(shipped->Find("ContinuousHaptic3")->isContinuousHaptic);
}

}  // namespace
