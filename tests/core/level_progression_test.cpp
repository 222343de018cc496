// Level choice, looping and the remote level options, through a level-data manager built in the scene.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_level_data.h"
#include "core/keys.h"
#include "core/level_generator.h"
#include "core/level_manager_so_mode.h"
#include "core/remote_config_data.h"
#include "core/save_manager.h"
#include "tests/core/flow_fixture.h"

namespace {

using Corvale::SaveManager::SaveManager;
using Engine::GameObject;
using Managers::LevelManagerSOMode;

class LevelProgressionTest : public Corvale::Testing::FlowTest {
 protected:
  // Builds the objects in dependency order: remote options, then the generator and its parent,
  // then the manager. Tests read the manager's counts and index lists right after this returns, so
  // options and levels must be in place before the manager wakes. A levelCount of 0 gives a
  // manager with no levels.
  LevelManagerSOMode* Make(int levelCount, LevelConfigRemoteData options = {}) {
    auto* remoteObject = GameObject::CreateDormant("RemoteConfigData");
    RemoteConfigJSONWrapper<LevelConfigRemoteData>& levelConfig =
        remoteObject->AddComponent<RemoteConfigData>()->levelConfig;
    levelConfig.key = "levelConfig";
    levelConfig.value = options;
    remoteObject->Wake();
    generator = GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
    generator->levelParent = GameObject::Create("LevelParent")->GetTransform();
    auto* object = GameObject::CreateDormant("LevelManagerSOMode");
    manager = object->AddComponent<LevelManagerSOMode>();
    for (int i = 0; i < levelCount; ++i) {
      auto level = Engine::Asset::Make<GameLevelData>("Level" + std::to_string(i + 1));
      level->levelPrefab = GameObject::CreateTemplate("Content" + std::to_string(i + 1));
      // The manager is given a plain pointer, while the fixture's own vector keeps the asset
      // alive.
      manager->allLevels.emplace_back(level.get());
      levels.push_back(std::move(level));
    }
    object->Wake();
    return manager;
  }

  /// The level index the last load built.
  int Loaded() const {
    // Compares by asset identity, so the result is a zero-based position in allLevels, whatever
    // the level number or loop position. It is -1 when the current level is not in the list.
    auto it = std::find(manager->allLevels.begin(), manager->allLevels.end(), manager->currentGameLevelData);
    return it == manager->allLevels.end() ? -1 : static_cast<int>(it - manager->allLevels.begin());
  }

  /// Loads and completes `count` levels, returning the index each load built.
  std::vector<int> PlayThrough(int count) {
    // The index is read between the load and SetNextLevel, so it belongs to the level just built
    // and not to the one coming next.
    std::vector<int> played;
    for (int i = 0; i < count; ++i) {
      manager->LoadCurrentLevel();
      played.push_back(Loaded());
      manager->SetNextLevel();
    }
    return played;
  }

  // Level numbers in the configs and in loopFrom are one-based, unlike the indexes the tests
  // compare against.
  static LevelConfigRemoteData Options(std::vector<LevelConfig> configs, int loopFrom) {
    return {.levelConfigs = std::move(configs), .levelToLoopFrom = loopFrom};
  }

  // Owns the level assets that allLevels refers to, so it must keep them for as long as the
  // manager may load them.
  std::vector<std::unique_ptr<GameLevelData>> levels;
  LevelGenerator* generator = nullptr;
  LevelManagerSOMode* manager = nullptr;
};

TEST_F(LevelProgressionTest, TenLevelsLoopFromThirdAfterTheLast) {
  Make(10, Options({}, 3));
  // Ten levels play once, then the loop runs over indexes 2 to 9, which is eight levels. The last
  // two loads begin a second loop: 10 + 8 + 2 = 20.
  EXPECT_EQ(PlayThrough(20), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3}));
  EXPECT_EQ(manager->levelCounter, 20);
}

TEST_F(LevelProgressionTest, LoopFromBeyondTheLevelCountWarnsAndLoopsFromTheFirst) {
  Make(3, Options({}, 9));
  EXPECT_TRUE(
      log.Contains("'levelToLoopFrom' variable on Remote Manager Level Config should assign to be between "
                   "'1' & maxLevelCount ! It has been set as '1' to loop from start level"));
  // The out-of-range 9 is replaced in the options themselves, so later readers also see 1.
  EXPECT_EQ(LevelManagerSOMode::LevelOptions().levelToLoopFrom, 1);
  EXPECT_EQ(PlayThrough(5), (std::vector<int>{0, 1, 2, 0, 1}));
}

struct IndexListCase {
  const char* name;
  // The number of levels in the game, before any are disabled; maxLevelCount below is what remains
  // after that.
  int levelCount;
  std::vector<LevelConfig> configs;
  int loopFrom;
  int maxLevelCount;
  // Both lists hold zero-based indexes into allLevels: this one for the first run through the
  // levels, the next for the loops after it.
  std::vector<int> toUse;
  std::vector<int> afterLoop;
  const char* warning;  ///< expected warning text, or null for none
};

// The base is already a complete fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second ::testing::Test base.
class IndexListTest : public LevelProgressionTest, public ::testing::WithParamInterface<IndexListCase> {};

TEST_P(IndexListTest, BuildsTheListsFromTheOptions) {
  const IndexListCase& c = GetParam();
  Make(c.levelCount, Options(c.configs, c.loopFrom));
  EXPECT_EQ(manager->maxLevelCount, c.maxLevelCount);
  EXPECT_EQ(manager->levelIndexesToUse, c.toUse);
  EXPECT_EQ(manager->levelIndexesToUseAfterLoop, c.afterLoop);
  if (c.warning) {
    EXPECT_TRUE(log.Contains(c.warning));
  } else {
    // Counts every warning and not just one text, so a valid set of options must start up
    // silently.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
  }
}

// Disabling level 3 removes index 2 from both lists. With level 2 disabled and a loop from 3, the
// loop list still begins at index 2, so the loop point means the level number and not a position
// in the shortened list. In the missing-level case the unknown 7 ends the processing, so the entry
// for level 2 after it has no effect and all five levels stay.
INSTANTIATE_TEST_SUITE_P(
    RemoteLevelOptions, IndexListTest,
    ::testing::Values(
        IndexListCase{"DisabledLevel", 5, {{3, false}}, 1, 4, {0, 1, 3, 4}, {0, 1, 3, 4}, nullptr},
        IndexListCase{"DisabledLevelBeforeLoopPoint", 5, {{2, false}}, 3, 4, {0, 2, 3, 4}, {2, 3, 4}, nullptr},
        IndexListCase{"EnabledEntryChangesNothing", 5, {{2, true}}, 1, 5, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, nullptr},
        IndexListCase{"MissingLevelStopsTheRest",
                      5,
                      {{7, false}, {2, false}},
                      1,
                      5,
                      {0, 1, 2, 3, 4},
                      {0, 1, 2, 3, 4},
                      "There is no 'Level => (7)' so it couldn't be removed from game on RemoteManager LevelConfig !"},
        IndexListCase{"LoopFromTooLarge",
                      4,
                      {},
                      5,
                      4,
                      {0, 1, 2, 3},
                      {0, 1, 2, 3},
                      "'levelToLoopFrom' variable on Remote Manager Level Config"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The level read ahead (at start-up, and after each win) must be the one the load then builds.
struct UpcomingCase {
  const char* name;
  int levelCount;
  std::vector<LevelConfig> configs;
  int loopFrom;
  int startLevelNumber;  ///< 0: from the stored counters
  int storedPosition;
};

class UpcomingLevelTest : public LevelProgressionTest, public ::testing::WithParamInterface<UpcomingCase> {};

TEST_P(UpcomingLevelTest, IsTheLevelEachLoadThenBuilds) {
  const UpcomingCase& c = GetParam();
  // The counters must be stored before Make, because the manager picks them up as it starts.
  SaveManager::SaveValue<int>(Keys::CURRENT_LEVEL, c.storedPosition);
  SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, c.storedPosition);
  Make(c.levelCount, Options(c.configs, c.loopFrom));
  // Set after Make, so the start number is still pending when the first look ahead happens and
  // must be taken into account there.
  manager->startByLevelNumber = c.startLevelNumber > 0;
  manager->startLevelNumber = c.startLevelNumber;
  // Enough loads to pass the end and loop: 5 levels give 12 loads, which is the first run, one
  // full loop at most as long, and two more.
  for (int load = 0; load < 2 * c.levelCount + 2; ++load) {
    const int counter = manager->levelCounter;
    const int upcoming = manager->UpcomingLevel();
    EXPECT_EQ(manager->levelCounter, counter) << "the look ahead moves no counter";
    manager->LoadCurrentLevel();
    EXPECT_EQ(upcoming, Loaded()) << "load " << load;
    manager->SetNextLevel();
  }
}

// The cases cover the ways a position is chosen: in order, with gaps in the list, already looping
// from the first load (position 9 of 4 levels), and by an explicit number.
INSTANTIATE_TEST_SUITE_P(LevelOrders, UpcomingLevelTest,
                         ::testing::Values(UpcomingCase{"InOrderThenLooping", 5, {}, 3, 0, 0},
                                           UpcomingCase{"DisabledLevels", 6, {{2, false}, {5, false}}, 1, 0, 0},
                                           UpcomingCase{"FromAStoredPositionPastTheEnd", 4, {}, 2, 0, 9},
                                           UpcomingCase{"StartedByNumber", 5, {}, 1, 4, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LevelProgressionTest, NothingToPlayIsNoUpcomingLevel) {
  Make(0);
  // Starting with no levels may itself log warnings, so the look ahead is measured against the
  // count taken here.
  const int warnings = log.Count(Engine::LogLevel::Warning);
  EXPECT_EQ(manager->UpcomingLevel(), -1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), warnings) << "looking ahead logs nothing";
}

TEST_F(LevelProgressionTest, DisabledLevelAtTheCurrentPositionPlaysTheNextOne) {
  SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, 2);
  SaveManager::SaveValue<int>(Keys::CURRENT_LEVEL, 2);
  // With level 3 disabled the list is {0, 1, 3, 4}, so stored position 2 now holds index 3, which
  // is level 4.
  Make(5, Options({{3, false}}, 1));
  manager->LoadCurrentLevel();
  EXPECT_EQ(Loaded(), 3);
}

TEST_F(LevelProgressionTest, LoadingAgainMovesOnUnlessRestarted) {
  Make(4);
  manager->LoadCurrentLevel();
  ASSERT_EQ(Loaded(), 0);
  // No SetNextLevel came between the two loads, so the second load itself advances the counter
  // from 0 to 1.
  manager->LoadCurrentLevel();
  EXPECT_EQ(Loaded(), 1);
  EXPECT_EQ(manager->levelCounter, 1);

  // The flag holds back that advance for one load, and the load then clears it.
  manager->isRestarted = true;
  manager->LoadCurrentLevel();
  EXPECT_EQ(Loaded(), 1);
  EXPECT_EQ(manager->levelCounter, 1);
  EXPECT_FALSE(manager->isRestarted);
}

TEST_F(LevelProgressionTest, SingleLevelCountsTwicePerCompletion) {
  Make(1);
  manager->LoadCurrentLevel();
  // This brings the counter to 1. The next load finds the same level again and advances as a
  // repeated load does, giving 2.
  manager->SetNextLevel();
  manager->LoadCurrentLevel();
  EXPECT_EQ(Loaded(), 0);
  EXPECT_EQ(manager->levelCounter, 2);
}

TEST_F(LevelProgressionTest, StartByLevelNumberJumpsTheCounter) {
  Make(10);
  manager->startByLevelNumber = true;
  // Level number 5 is index 4. The jump sets the counter and the stored position to 4, and the
  // flag is cleared so that later loads go on from there.
  manager->startLevelNumber = 5;
  manager->LoadCurrentLevel();
  EXPECT_EQ(Loaded(), 4);
  EXPECT_EQ(manager->levelCounter, 4);
  EXPECT_FALSE(manager->startByLevelNumber);
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::CURRENT_LEVEL, -1), 4);
}

TEST_F(LevelProgressionTest, CountersComeFromAndGoToTheStore) {
  SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, 6);
  SaveManager::SaveValue<int>(Keys::CURRENT_LEVEL, 1);
  Make(3, Options({}, 2));
  EXPECT_EQ(manager->levelCounter, 6);
  manager->LoadCurrentLevel();
  // Looping: position (6 + 1 - 2) mod 2 of the after-loop list {1, 2}.
  EXPECT_EQ(Loaded(), 2);
  // Completing the level raises the counter from 6 to 7, and both counters are written to the
  // store at once.
  manager->SetNextLevel();
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::PLAYED_LEVEL_COUNT, 0), 7);
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::CURRENT_LEVEL, 0), manager->currentLevelIndex);
}

TEST_F(LevelProgressionTest, GeneratedLevelReplacesThePreviousOne) {
  Make(3);
  manager->LoadCurrentLevel();
  // The frame between the loads lets the removal of the old level take effect before the children
  // are counted.
  Frames(1);
  manager->LoadCurrentLevel();
  Frames(1);
  ASSERT_EQ(generator->levelParent->GetChildCount(), 1);
  EXPECT_EQ(Loaded(), 1);
}

TEST_F(LevelProgressionTest, NoPlayableLevelWarnsInsteadOfCrashing) {
  Make(0);
  manager->LoadCurrentLevel();
  // The load is expected to report the absence and the index -1, and to leave the parent without a
  // child.
  EXPECT_TRUE(log.Contains("There is no playable level"));
  EXPECT_TRUE(log.Contains("THERE IS NO LEVEL => -1"));
  EXPECT_EQ(generator->levelParent->GetChildCount(), 0);
}

TEST_F(LevelProgressionTest, LoadRaisesOnLevelLoaded) {
  Make(2);
  int calls = 0;
  // The handler captures a local by reference, so nothing may raise the event after the test body
  // ends.
  manager->OnLevelLoaded.Add([&] { ++calls; });
  manager->LoadCurrentLevel();
  manager->LoadNextLevel();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log.Contains("Level Loaded Successfully from SO Mode ! ", Engine::LogLevel::Info));
}

TEST_F(LevelProgressionTest, LoadForEditWithoutALevelWarns) {
  Make(2);
  // Nothing has been loaded or assigned yet, so currentGameLevelData is still empty here.
  manager->LoadLevelForEdit();
  EXPECT_TRUE(log.Contains("There is no level on inspector ! Level couldn't be loaded."));
}

TEST(LevelConfigRemoteDataTest, FirstMatchingEntryDecides) {
  // Entries use level numbers and the check takes an index, so index 3 asks about level 4. Its
  // first entry says disabled and wins over the later enabled one. Indexes 0 and 9 have no entry
  // and count as enabled.
  const LevelConfigRemoteData options{.levelConfigs = {{4, false}, {2, true}, {4, true}}, .levelToLoopFrom = 1};
  const struct {
    int index;
    bool enabled;
  } cases[] = {{3, false}, {1, true}, {0, true}, {9, true}};
  for (const auto& c : cases) EXPECT_EQ(options.CheckIsLevelEnabled(c.index), c.enabled) << "index " << c.index;
}

}  // namespace
