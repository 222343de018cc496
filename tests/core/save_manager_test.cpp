// The save manager's own counters and the stored defaults a fresh install reads.

#include "core/save_manager.h"

#include <gtest/gtest.h>

#include "core/keys.h"
#include "tests/support/test_world.h"

namespace {

using Corvale::SaveManager::SaveManager;

class SaveManagerTest : public Engine::Testing::WorldTest {};

TEST_F(SaveManagerTest, FreshInstallReadsTheDefaults) {
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::PLAYED_LEVEL_COUNT, 0), 0);
  // A fallback of 1 shows that the caller's default comes back, not a zero value.
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::HIGH_SCORE, 1), 1);
  EXPECT_TRUE(SaveManager::LoadValue<bool>(Keys::SOUNDS_ENABLED, true));
}

TEST_F(SaveManagerTest, CountersAreStoredUnderTheirKeys) {
  auto* save = Engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  save->watchedInterCount = 3;
  save->watchedRewardedCount = 8;
  save->lifeTimeElapsedTime = 125.5f;
  // Setting just two of the eight flags makes a flag written under another's key show up below.
  save->timeSpentEventSentMin10 = true;
  save->timeSpentEventSentMin50 = true;
  save->SaveWatchedInterCount();
  save->SaveWatchedRewardedCount();
  save->SaveLifeTimeElapsedTime();
  save->SaveTimeSpentEvent();
  // The keys are spelled out here because they name data already stored on a device; under a
  // changed key the old value would no longer be found.
  EXPECT_EQ(SaveManager::LoadValue<int>("watchedInterCountSaveKey", 0), 3);
  EXPECT_EQ(SaveManager::LoadValue<int>("watchedRewardedCountSaveKey", 0), 8);
  EXPECT_FLOAT_EQ(SaveManager::LoadValue<float>("lifeTimeElapsedTimeSaveKey", 0), 125.5f);
  const struct {
    const char* key;
    bool sent;
  } flags[] = {{"timeSpentEvent5", false},  {"timeSpentEvent10", true},  {"timeSpentEvent15", false},
               {"timeSpentEvent20", false}, {"timeSpentEvent25", false}, {"timeSpentEvent30", false},
               {"timeSpentEvent40", false}, {"timeSpentEvent50", true}};
  for (const auto& flag : flags) {
    // Flags that are false must be written too, not left out.
    EXPECT_TRUE(Engine::KeyValueStore::Current().HasKey(flag.key)) << flag.key;
    // The default is the opposite of the expected value, so a missing key can't pass as a match.
    EXPECT_EQ(SaveManager::LoadValue<bool>(flag.key, !flag.sent), flag.sent) << flag.key;
  }
}

TEST_F(SaveManagerTest, WithoutALevelManagerItWarnsInsteadOfMakingOne) {
  Engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  // Quitting triggers the save, so both the load and the save have been attempted before the log
  // is read.
  world->Quit();
  EXPECT_TRUE(log.Contains("SaveManager: no active level manager; the level counters were not loaded"));
  EXPECT_TRUE(log.Contains("SaveManager: no active level manager; the level counters were not saved"));
  // With no manager to read from, nothing may be written, or a made-up count would replace the
  // player's progress.
  EXPECT_FALSE(Engine::KeyValueStore::Current().HasKey(Keys::PLAYED_LEVEL_COUNT));
}

}  // namespace
