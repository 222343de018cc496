// The game manager's run through the shipped content in both level modes: start-up, set-up,
// completion, failure, their analytics, and the counters saved at quit.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <string>
#include <variant>

#include "app/game_startup.h"
#include "core/corvale_config.h"
#include "core/fps_display.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/level_generator.h"
#include "core/level_list.h"
#include "core/level_manager_scene_mode.h"
#include "core/level_manager_so_mode.h"
#include "core/remote_config_data.h"
#include "core/save_manager.h"
#include "engine/content/content.h"
#include "engine/content/resources.h"
#include "engine/services/debug_console.h"
#include "tests/core/flow_fixture.h"

namespace {

using Corvale::SaveManager::SaveManager;
using Managers::GameManager;
using Managers::GameState;
using Managers::LevelManager;

/// The level templates that ship, so that adding a level moves no expectation.
int ShippedLevelCount() {
  // The list is read from the current content's assets folder, so call this while a world with the
  // shipped content is up.
  return static_cast<int>(LevelList::Read(Engine::Content::Current().AssetsDir()).templates.size());
}

class GameFlowTest : public Corvale::Testing::FlowTest {
 protected:
  // A failed ASSERT leaves this helper and not the calling test, which then runs on and fails in
  // its own checks.
  void StartGame(bool sceneMode) {
    GameStartupOptions options;
    options.sceneMode = sceneMode;
    ASSERT_TRUE(GameStartup::Start(*world, options));
  }
  /// A new world over an empty store and no recorded events, for a second run in one test.
  void FreshWorld() {
    // The old world goes first, so anything it records or stores on its way out is wiped by the
    // next two lines. The remote values are left alone, and tests that set them once before
    // several runs count on that.
    world.reset();
    analytics->events.clear();
    Engine::KeyValueStore::Current().DeleteAll();
    world = std::make_unique<Engine::World>();
  }
  GameManager* Manager() { return GameManager::I(); }
  LevelManager* Level() { return LevelManager::I(); }
  /// The next-level button's steps.
  void NextLevel() {
    Manager()->IncreaseOrvekEvent();
    Manager()->SetupStartLevel();
  }
};

// Level-data mode needs three frames: the first picks the level manager and asks for the scene,
// the next two load it and build the level. Other tests in this mode run Frames(3) for that
// reason.
TEST_F(GameFlowTest, LevelDataModeBuildsTheFirstLevelInTheGameplayScene) {
  StartGame(false);
  EXPECT_EQ(Manager()->State, GameState::Init);
  Frames(1);
  // The first frame chose the mode and asked for the gameplay scene; no level is loaded yet.
  EXPECT_TRUE(analytics->events.empty());
  ASSERT_NE(Level(), nullptr);
  EXPECT_NE(dynamic_cast<Managers::LevelManagerSOMode*>(Level()), nullptr);
  Frames(2);
  EXPECT_EQ(world->GetActiveSceneIndex(), 2);
  EXPECT_EQ(Manager()->State, GameState::Playing);
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{1});
  // A single child means that one level was built and that no second set-up put another beside it.
  ASSERT_EQ(LevelGenerator::I()->levelParent->GetChildCount(), 1);
}

// Unlike level-data mode, this mode reports the level as started on the first frame, and the scene
// itself becomes active one frame later. Wait for the second frame before looking at scene
// objects.
TEST_F(GameFlowTest, SceneModeLoadsTheLevelSceneOnTheFirstFrame) {
  StartGame(true);
  Frames(1);
  EXPECT_EQ(Manager()->State, GameState::Playing);
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{1});
  EXPECT_NE(dynamic_cast<Managers::LevelManagerSceneMode*>(Level()), nullptr);
  Frames(1);
  EXPECT_EQ(world->GetActiveSceneIndex(), 2);
  EXPECT_NE(Engine::GameObject::Find("SaveManager"), nullptr);
}

// Completion advances the counter before it reports, so finishing level 1 moves levelCounter from
// 0 to 1 and sends 1 + 1 = 2. The next start then sends 2 as well, which is why both lists hold
// that number.
TEST_F(GameFlowTest, CompletingThenNextLevelReportsTheAdvancedNumberInBothModes) {
  for (bool sceneMode : {false, true}) {
    SCOPED_TRACE(sceneMode ? "scene mode" : "level-data mode");
    FreshWorld();
    StartGame(sceneMode);
    Frames(3);
    Manager()->LevelCompleted();
    EXPECT_EQ(Manager()->State, GameState::Finished);
    EXPECT_EQ(Level()->levelCounter, 1);
    NextLevel();
    Frames(2);
    EXPECT_EQ(analytics->Levels(Kind::LevelStarted), (std::vector<int>{1, 2}));
    EXPECT_EQ(analytics->Levels(Kind::LevelCompleted), std::vector<int>{2});
    EXPECT_EQ(Level()->GetCurrentLevel(), 1);
    if (sceneMode) {
      // Level n sits at build index 1 + n in scene mode, so level 2 is at index 3.
      EXPECT_EQ(world->GetActiveSceneIndex(), 3);
    }
  }
}

TEST_F(GameFlowTest, CompletingTwiceAdvancesOnce) {
  StartGame(false);
  Frames(3);
  Manager()->CanPlayEnabled(true);
  Manager()->LevelCompleted();
  // Play is asked for again after the level is finished, so it is not just a closed play flag that
  // must hold back the second completion.
  Manager()->CanPlayEnabled(true);
  Manager()->LevelCompleted();
  EXPECT_EQ(Level()->levelCounter, 1);
  EXPECT_FALSE(Manager()->CanPlay());
  // The store already holds the new count while the world still runs, so completion saves it
  // without waiting for the quit step.
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::PLAYED_LEVEL_COUNT, 0), 1);
}

// The stored counter is zero-based and the reported number is one higher, so a saved 3 starts
// level 4. Failure reports that same 4, since the counter does not move.
TEST_F(GameFlowTest, FailureCarriesTheStartedNumberAndDoesNotAdvance) {
  SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, 3);
  SaveManager::SaveValue<int>(Keys::CURRENT_LEVEL, 3);
  StartGame(false);
  Frames(3);
  int lost = 0;
  auto handler = GameManager::onLevelLost.Add([&] { ++lost; });
  Manager()->LevelFailed();
  // The first result of a level stands: a second failure raises no event and a completion after a
  // failure does not advance.
  Manager()->LevelFailed();
  Manager()->LevelCompleted();
  // The event is static and the handler holds a reference to a local variable, so it must come off
  // before the test returns.
  GameManager::onLevelLost.Remove(handler);
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{4});
  EXPECT_EQ(analytics->Levels(Kind::LevelFailed), std::vector<int>{4});
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(Level()->levelCounter, 3);
}

TEST_F(GameFlowTest, FrameRateDisplayFollowsTheConfiguration) {
  StartGame(false);
  // Both changes come before the first frame, when the manager applies the configuration.
  // Switching the display off by hand makes sure that the manager is what turns it on.
  Engine::Resources::Load<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME)->fpsDisplayEnabled = true;
  auto* fps = Manager()->GetComponent<FPSDisplay>();
  fps->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(fps->IsEnabled());
}

// The shipped asset is the player configuration; --dev brings the developer tools back for one run.
TEST_F(GameFlowTest, DeveloperToolsShowOnlyInTheDeveloperConfiguration) {
  const struct {
    const char* name;
    bool developerFlag;
    bool expectTools;
  } cases[] = {{"player configuration", false, false}, {"--dev", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset destroys the old world before the new one is constructed. Assignment alone would
    // construct the new one while the old one still lived.
    world.reset();
    world = std::make_unique<Engine::World>();
    GameStartupOptions options;
    options.developer = c.developerFlag;
    ASSERT_TRUE(GameStartup::Start(*world, options));
    // The console is decided within Start itself, so it is checked before any frame; the
    // frame-rate display follows on the first frame.
    EXPECT_EQ(Engine::IsDebugConsoleStarted(), c.expectTools);
    Frames(1);
    auto* fps = Manager()->GetComponent<FPSDisplay>();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->IsEnabled(), c.expectTools);
  }
}

TEST_F(GameFlowTest, MissingConfigurationWarnsAndRunsWithTheDefaults) {
  // A content folder without the resources folder, for this test's world only.
  struct AssetsDirGuard {
    // The shipped folder is noted when the guard is made, so the guard must stand before the
    // folder is changed. Its destructor puts the folder back even when an ASSERT leaves the test
    // early.
    std::string shipped = Engine::Content::DefaultAssetsDir();
    ~AssetsDirGuard() { Engine::Content::SetDefaultAssetsDir(shipped); }
  } guard;
  // The default must change before the new world is built, as that world is the one meant to run
  // on the empty folder.
  Engine::Content::SetDefaultAssetsDir(::testing::TempDir());
  world.reset();
  world = std::make_unique<Engine::World>();
  // The start scene is built by hand with nothing but the manager. No level manager is assigned to
  // it, which is what brings up the second warning.
  world->SetBuildScenes({{"Startup", [] {
                            Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
                            return true;
                          }}});
  world->LoadSceneNow(0);
  Frames(1);
  EXPECT_TRUE(log.Contains("GameManager: no 'CorvaleConfig' asset in the resources; using the default configuration"));
  ASSERT_NE(Manager()->GetCorvaleConfig(), nullptr);
  // The default of false selects level-data mode, hence the wording of the warning checked next.
  EXPECT_FALSE(Manager()->GetCorvaleConfig()->sceneModeEnabled);
  EXPECT_TRUE(log.Contains("no level manager is assigned for the level-data mode"));
}

TEST_F(GameFlowTest, QuitSavesTheLevelCounters) {
  StartGame(false);
  Frames(3);
  // Counters changed without a load or an advance reach the store only through the quit step.
  Level()->levelCounter = 7;
  Level()->currentLevelIndex = 2;
  world->Quit();
  // The fallback of 0 differs from both 7 and 2, so these reads pass only when the values were
  // really stored.
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::PLAYED_LEVEL_COUNT, 0), 7);
  EXPECT_EQ(SaveManager::LoadValue<int>(Keys::CURRENT_LEVEL, 0), 2);
}

TEST_F(GameFlowTest, RemoteLevelOptionsChangeWhichLevelIsPlayed) {
  // The values must be in place before the start, because the records are read while the game
  // starts up.
  remote->Set("levelConfig", R"({"levelConfigs":[{"levelNumber":1,"isEnabled":false}],"levelToLoopFrom":3})");
  StartGame(true);
  Frames(2);
  // The logged name ends in True for a record that was read and in False for one with no value.
  // Here levelConfig alone was set.
  EXPECT_TRUE(log.Contains("levelConfigTrue", Engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("popupOptionsFalse", Engine::LogLevel::Info));
  EXPECT_EQ(Level()->maxLevelCount, ShippedLevelCount() - 1);
  // Level 1 is gone, so the first load plays level 2: build index 1 + 2.
  EXPECT_EQ(world->GetActiveSceneIndex(), 3);
  EXPECT_EQ(RemoteConfigData::I()->levelConfig.value.levelToLoopFrom, 3);
}

// Unknown fields cost a warning each, with their path inside the record, and the known fields
// around them are still taken. A wrong kind of value, in contrast, refuses the whole record, as
// GarbledRecordTest shows.
TEST_F(GameFlowTest, RemoteMembersBeyondTheRecordAreIgnoredWithAWarning) {
  remote->Set("levelConfig", R"({"levelToLoopFrom": 3, "levelConfigs": [{"levelNumber": 1, "colour": "red"}], "extra": 1})");
  StartGame(false);
  Frames(2);
  EXPECT_TRUE(log.Contains("levelConfigTrue", Engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("remote config 'levelConfig': /extra: LevelConfigRemoteData has no field 'extra'; ignored"));
  EXPECT_TRUE(log.Contains("remote config 'levelConfig': /levelConfigs/0/colour: LevelConfig has no field 'colour'; ignored"));
  const LevelConfigRemoteData& options = RemoteConfigData::I()->levelConfig.value;
  EXPECT_EQ(options.levelToLoopFrom, 3);
  ASSERT_EQ(options.levelConfigs.size(), 1u);
  EXPECT_EQ(options.levelConfigs[0].levelNumber, 1);
}

// Here problem is the detail logged for the fault, including the line and column or the path where
// reading stopped.
struct GarbledCase {
  const char* name;
  const char* text;
  const char* problem;
};

class GarbledRecordTest : public GameFlowTest, public ::testing::WithParamInterface<GarbledCase> {};

// A loop start of 2 and an empty level list are the designer's values. Finding both shows that
// nothing of a refused record was taken, not even the parts before the fault.
TEST_P(GarbledRecordTest, WarnsWithTheKeyAndKeepsTheDesignerDefault) {
  remote->Set("levelConfig", GetParam().text);
  StartGame(false);
  Frames(3);
  EXPECT_TRUE(log.Contains("remote config: the value under 'levelConfig' does not read as LevelConfigRemoteData"));
  EXPECT_TRUE(log.Contains(GetParam().problem));
  EXPECT_TRUE(log.Contains("levelConfigFalse", Engine::LogLevel::Info));
  const LevelConfigRemoteData& options = RemoteConfigData::I()->levelConfig.value;
  EXPECT_EQ(options.levelToLoopFrom, 2);
  EXPECT_TRUE(options.levelConfigs.empty());
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{1});
}

// In NotJson the text is 22 characters long, so column 23 is the place just past its end. In
// WrongElementKind a 0 does not count as false, and that one element is enough to refuse the
// record.
INSTANTIATE_TEST_SUITE_P(
    RemoteRecords, GarbledRecordTest,
    ::testing::Values(GarbledCase{"NotJson", R"({"levelToLoopFrom": 3,)", "remote config 'levelConfig': line 1, column 23: invalid JSON"},
                      GarbledCase{"WrongKind", R"({"levelToLoopFrom": "three"})",
                                  "remote config 'levelConfig': /levelToLoopFrom: expected an int, got 'three'"},
                      GarbledCase{"WrongElementKind", R"({"levelConfigs": [{"levelNumber": 2, "isEnabled": 0}]})",
                                  "remote config 'levelConfig': /levelConfigs/0/isEnabled: expected true or false, got 0"},
                      GarbledCase{"NotAnObject", R"([1, 2])",
                                  "remote config 'levelConfig': (root): expected an object of LevelConfigRemoteData's "
                                  "fields, got an array of 2"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A save written by an old build, another tool or a bad disk: each number outside what the game can run
// with is named and replaced by the nearest value it can use, and the game starts and plays on.
struct StoredCase {
  const char* name;
  const char* key;
  // The alternative held decides the type that is saved, so a case for a float value must be
  // written as a float and not as a whole number.
  std::variant<int, float> stored;
  const char* warning;
};

class StoredValueTest : public GameFlowTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValueTest, IsHeldToItsRangeAndTheGamePlaysOn) {
  const StoredCase& test = GetParam();
  // The visitor passes on the value with its own type, so SaveValue is instantiated for int or
  // float as the case holds.
  std::visit([&](auto value) { SaveManager::SaveValue(test.key, value); }, test.stored);
  StartGame(false);
  // Thirty frames take the game past set-up and into play, so a held value is also used and not
  // just read.
  Frames(30);
  EXPECT_TRUE(log.Contains(test.warning));
  EXPECT_EQ(Manager()->State, GameState::Playing);
  EXPECT_EQ(LevelGenerator::I()->levelParent->GetChildCount(), 1);
}

// A number past a bound moves to that bound, as 100000 becomes 20 and -4 becomes 0. NaN compares
// false with both bounds and has no nearest value, so it is replaced by 0.
INSTANTIATE_TEST_SUITE_P(
    SavedValues, StoredValueTest,
    ::testing::Values(
        StoredCase{"FireRateLevel", "FIRE RATE", 2147483647,
                   "the value 2147483647 under 'FIRE RATE' is outside 0..1000; using 1000"},
        StoredCase{"PowerLevel", "POWER", 2147483647,
                   "the value 2147483647 under 'POWER' is outside 0..1000; using 1000"},
        StoredCase{"NegativeIncomeLevel", "INCOME", -4, "the value -4 under 'INCOME' is outside 0..1000; using 0"},
        StoredCase{"GridWidth", "widthCapacity", 100000,
                   "the value 100000 under 'widthCapacity' is outside 0..20; using 20"},
        StoredCase{"PlayedLevels", "playedLevelCount", 2147483647,
                   "the value 2147483647 under 'playedLevelCount' is outside 0..100000000; using 100000000"},
        StoredCase{"NegativeLevelPosition", "currentLevel", -3,
                   "the value -3 under 'currentLevel' is outside 0..100000000; using 0"},
        StoredCase{"MoneyNotANumber", "currency_Dollar", std::numeric_limits<float>::quiet_NaN(),
                   "the value nan under 'currency_Dollar' is outside -1000000000..1000000000; using 0"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Options that leave nothing to play are refused as a whole: the designer's stay in force and a level runs.
struct UnplayableCase {
  // The options are made by a plain function pointer, so the lambdas must capture nothing. The
  // level count comes in as an argument because the cases are put together before any test has a
  // world to read it from.
  const char* name;
  /// The options, for the number of levels that ship.
  std::string (*options)(int levels);
};

class UnplayableOptionsTest : public GameFlowTest, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableOptionsTest, WarnsAndKeepsTheDesignerOptions) {
  const int levels = ShippedLevelCount();
  remote->Set("levelConfig", GetParam().options(levels));
  StartGame(false);
  Frames(3);
  EXPECT_TRUE(
      log.Contains("remote config: the level options under 'levelConfig' leave no level to play; keeping the "
                   "designer's"));
  const LevelConfigRemoteData& options = RemoteConfigData::I()->levelConfig.value;
  EXPECT_EQ(options.levelToLoopFrom, 2);
  EXPECT_TRUE(options.levelConfigs.empty());
  // The full count shows that the disabled entries were dropped along with the rest of the refused
  // options.
  EXPECT_EQ(Level()->maxLevelCount, levels);
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{1});
  EXPECT_EQ(LevelGenerator::I()->levelParent->GetChildCount(), 1) << "a level was built";
  // Indexes are zero-based, so looping from level 2 covers index 1 up to the last. With 5 levels
  // the list would be 1, 2, 3, 4.
  std::vector<int> afterLoop(static_cast<size_t>(levels - 1));
  std::iota(afterLoop.begin(), afterLoop.end(), 1);
  EXPECT_EQ(Level()->levelIndexesToUseAfterLoop, afterLoop) << "and there is one to loop over";
}

INSTANTIATE_TEST_SUITE_P(
    RemoteRecords, UnplayableOptionsTest,
    ::testing::Values(UnplayableCase{"EveryLevelDisabled",
                                     [](int levels) {
                                       // Entries are joined with a comma from the second one on,
                                       // as JSON allows none at the end. Doubled braces in the
                                       // format string come out as single ones.
                                       std::string entries;
                                       for (int number = 1; number <= levels; ++number)
                                         entries += (number > 1 ? ", " : "") +
                                                    fmt::format(R"({{"levelNumber": {}, "isEnabled": false}})", number);
                                       return R"({"levelConfigs": [)" + entries + "]}";
                                     }},
                      UnplayableCase{"NothingLeftToLoopOver",
                                     [](int levels) {
                                       // The last level is both the loop start and the disabled
                                       // one. With 5 levels, 1 to 4 could still be played once,
                                       // but nothing from 5 on would be left to repeat, so the
                                       // options are refused.
                                       return fmt::format(
                                           R"({{"levelToLoopFrom": {0}, "levelConfigs": [{{"levelNumber": {0}, )"
                                           R"("isEnabled": false}}]}})",
                                           levels);
                                     }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What the records hold beyond what the game reads, or outside what it can use, is named in a warning.
TEST_F(GameFlowTest, RemoteValuesTheGameCannotUseAreNamed) {
  // The three records differ in their fate: the first is taken whole, the second has one value
  // corrected, and the third has a key that the game does not read.
  remote->Set("levelConfig", R"({"levelToLoopFrom": 3, "levelConfigs": [{"levelNumber": 2, "isEnabled": false}]})");
  remote->Set("interstitialOptions", R"({"interWinWaitTime": -3, "interPlacement": "win"})");
  remote->Set("popupConfig", R"({"rateUsPopupLevel": 4})");
  StartGame(false);
  Frames(3);
  EXPECT_TRUE(log.Contains("remote config: no record is read from the key 'popupConfig'; ignored"));
  EXPECT_TRUE(
      log.Contains("remote config 'interstitialOptions': /interWinWaitTime: interWinWaitTime -3 is outside its "
                   "range 0..3600; using 0"));
  // The rest of each record is taken.
  const RemoteConfigData& records = *RemoteConfigData::I();
  EXPECT_EQ(records.levelConfig.value.levelToLoopFrom, 3);
  EXPECT_EQ(Level()->maxLevelCount, ShippedLevelCount() - 1);
  // The -3 is raised to the lower bound of 0, while the placement beside it is kept as sent. An
  // out-of-range number does not refuse its record.
  EXPECT_EQ(records.interstitialOptions.value.interWinWaitTime, 0.0f);
  EXPECT_EQ(records.interstitialOptions.value.interPlacement, "win");
}

// The Part leaves a levelToLoopFrom of 1 or less uncorrected; at the int limits nothing may overflow.
TEST_F(GameFlowTest, LevelOptionsAtTheIntLimitsStillChooseALevel) {
  // Both numbers are the lowest an int can hold, where subtracting 1 to turn a level number into
  // an index would overflow.
  remote->Set("levelConfig", R"({"levelToLoopFrom": -2147483648,
                                 "levelConfigs": [{"levelNumber": -2147483648, "isEnabled": false}]})");
  SaveManager::SaveValue<int>(Keys::PLAYED_LEVEL_COUNT, 7);
  StartGame(false);
  Frames(3);
  // Disabling a level that does not exist is logged and skipped, so the level count below stays
  // whole.
  EXPECT_TRUE(log.Contains("There is no 'Level => (-2147483648)' so it couldn't be removed"));
  EXPECT_EQ(RemoteConfigData::I()->levelConfig.value.levelToLoopFrom, -2147483648);
  EXPECT_EQ(Level()->maxLevelCount, ShippedLevelCount());
  // The saved count of 7 gives the reported number 7 + 1 = 8.
  EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{8});
  EXPECT_EQ(LevelGenerator::I()->levelParent->GetChildCount(), 1);
}

}  // namespace

namespace {

class StartAtLevelTest : public GameFlowTest {};

TEST_F(StartAtLevelTest, StartsAtTheNumberOfTheListLeftByTheRemoteOptionsInBothModes) {
  // Level 1 is disabled, so level number 2 of the list is the third level template.
  remote->Set("levelConfig", R"({"levelConfigs":[{"levelNumber":1,"isEnabled":false}],"levelToLoopFrom":1})");
  // The remote options are set once above and hold for both runs, since FreshWorld clears the
  // store and the events but not those.
  for (bool sceneMode : {false, true}) {
    SCOPED_TRACE(sceneMode ? "scene mode" : "level-data mode");
    FreshWorld();
    ASSERT_TRUE(StartAt(2, sceneMode));
    Frames(3);
    EXPECT_EQ(analytics->Levels(Kind::LevelStarted), std::vector<int>{2});
    // The position is a zero-based index into the list that remains after the disabled level is
    // taken out, so number 2 is index 1.
    EXPECT_EQ(Level()->GetCurrentLevel(), 1);
    // The request is used up by the first load, so later loads follow the counter as usual.
    EXPECT_FALSE(Level()->startByLevelNumber);
    // The jump is saved like any play.
    EXPECT_EQ(SaveManager::LoadValue<int>(Keys::PLAYED_LEVEL_COUNT, -1), 1);
    if (sceneMode) {
      // Number 2 of the remaining list is shipped level 3, whose build index is 1 + 3 = 4.
      EXPECT_EQ(world->GetActiveSceneIndex(), 2 + 2);
    }
  }
}

TEST_F(StartAtLevelTest, RefusesANumberOutsideTheListWithOneLine) {
  remote->Set("levelConfig", R"({"levelConfigs":[{"levelNumber":2,"isEnabled":false}],"levelToLoopFrom":1})");
  // One level is disabled, so playable + 1 equals the shipped count. That number would fit the
  // full list, which shows that the limit comes from the list left by the options.
  const int playable = ShippedLevelCount() - 1;
  for (int number : {0, -3, playable + 1}) {
    SCOPED_TRACE(number);
    // The log is cleared for each number, so the count of one error belongs to this start alone.
    log.Clear();
    FreshWorld();
    EXPECT_FALSE(StartAt(number));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(fmt::format("--level {}: there are levels 1 to {}", number, playable),
                             Engine::LogLevel::Error));
  }
  FreshWorld();
  // The highest number in the list is still accepted, which fixes the upper limit from the other
  // side.
  EXPECT_TRUE(StartAt(playable, true));
}

}  // namespace
