// The run report of the program's own loop: one entry per level played, written however the run ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_startup.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/headless_run.h"

namespace {

// Plays whole headless runs with the bot at the controls and checks the JSON report each one
// leaves. Run builds the settings and hooks, lets the game loop go until the frame limit or a
// signal ends it, and hands back the exit code; Report then reads the file. Each test has a new
// fixture, which clears the data folder before and after, so scores, money and settings start
// fresh. Services and the key-value store are shared by the process, so they are reset and closed
// between tests.
class RunReportTest : public ::testing::Test {
 protected:
  RunReportTest() {
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    std::filesystem::remove_all(dataDir);
    Engine::ResetServices();
  }
  // The store is closed before the folder is removed, because save.db lies in it.
  ~RunReportTest() override {
    Engine::ResetServices();
    Engine::KeyValueStore::Current().Close();
    std::filesystem::remove_all(dataDir);
  }

  /// The bot plays; unless `playToTheEnd`, the first level is won 4 s in; a SIGTERM arrives at frame
  /// `terminateAt` (if >= 0).
  int Run(int frames, const std::string& writeTo, int terminateAt = -1, bool playToTheEnd = false) {
    Engine::RunSettings settings = Engine::Testing::HeadlessRun(frames, dataDir.string(), 1);
    GameStartupOptions options;
    options.dataDir = settings.dataDir;
    options.autoplay = true;
    if (!playToTheEnd) options.finishWon = true;
    options.finishAfterSeconds = 4;
    options.reportPath = writeTo;
    Engine::GameHooks hooks = GameStartup::MakeHooks(options);
    // Shared, so that the count carries on whichever copy of the hook is called.
    auto frame = std::make_shared<int>(0);
    hooks.beforeFrame = [inner = hooks.beforeFrame, frame, terminateAt](Engine::World& world) {
      // The count is compared before it grows, so 0 means the first frame and the default of -1
      // never matches. The raise runs the signal handler before it returns, so the run must have
      // its own in place by then: the default action of SIGTERM would end the test process.
      if ((*frame)++ == terminateAt) std::raise(SIGTERM);
      inner(world);
    };
    const int code = Engine::RunGame(settings, hooks);
    Engine::ResetServices();
    return code;
  }

  nlohmann::json Report() const {
    std::ifstream file(reportPath);
    // With exceptions turned off, a missing or malformed file gives a discarded value; contains
    // then returns false and the test fails with a message instead of a throw.
    return nlohmann::json::parse(file, nullptr, false);
  }

  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("runner-shooter-report-" + std::to_string(getpid()));
  // Built from dataDir, so it has to stay declared after it.
  std::string reportPath = (dataDir / "report.json").string();
};

TEST_F(RunReportTest, AWonLevelAndTheOneBeingPlayedAtTheLastFrameAreBothReported) {
  ASSERT_EQ(Run(600, reportPath), 0);
  const nlohmann::json report = Report();
  ASSERT_TRUE(report.contains("levels")) << report;
  ASSERT_EQ(report["levels"].size(), 2u) << report;
  const nlohmann::json& won = report["levels"][0];
  EXPECT_EQ(won["level"], 1);
  EXPECT_EQ(won["levelIndex"], 0);
  EXPECT_FALSE(won["levelName"].get<std::string>().empty());
  EXPECT_EQ(won["result"], "won");
  // The level is won 4 s into the game; its time runs from the bot's start tap, a moment in.
  EXPECT_GT(won["seconds"].get<double>(), 2.0);
  EXPECT_LT(won["seconds"].get<double>(), 4.0);
  EXPECT_EQ(won["gunLevel"], 1);
  EXPECT_EQ(won["rows"], 1);
  EXPECT_EQ(won["columns"], 1);
  EXPECT_GT(won["totalPower"].get<int>(), 0);
  // Only the presence of these is checked, since their values depend on what the bot reached in
  // its 4 s.
  for (const char* field : {"score", "bestScore", "moneyEarned", "money", "pickupsShot", "pickupsConveyed",
                            "pickupsMounted", "obstaclesBroken", "voxelsBroken", "experience", "gatesTaken"})
    EXPECT_TRUE(won.contains(field)) << field;

  const nlohmann::json& next = report["levels"][1];
  EXPECT_EQ(next["level"], 2);
  EXPECT_EQ(next["levelIndex"], 1);
  EXPECT_EQ(next["result"], "unfinished");
}

TEST_F(RunReportTest, LevelOnePlayedToItsWinCountsWhatThePlayerDid) {
  ASSERT_EQ(Run(4200, reportPath, -1, true), 0);
  const nlohmann::json report = Report();
  ASSERT_TRUE(report.contains("levels")) << report;
  const nlohmann::json& level = report["levels"][0];
  ASSERT_EQ(level["result"], "won") << level;
  EXPECT_GE(level["pickupsShot"].get<int>(), 1) << level;
  EXPECT_GE(level["pickupsConveyed"].get<int>(), 1) << level;
  EXPECT_GE(level["pickupsMounted"].get<int>(), 1) << level;
  EXPECT_LE(level["pickupsMounted"].get<int>(), level["pickupsConveyed"].get<int>());
  EXPECT_GE(level["gatesTaken"].get<int>(), 1) << level;
  EXPECT_GT(level["voxelsBroken"].get<int>(), 0) << "level 1's wall stands across the road" << level;
  EXPECT_GT(level["experience"].get<double>(), 0) << "its blocks ride the belt to the machine" << level;
  EXPECT_GT(level["totalPower"].get<int>(), 5) << "the mount raised the gun above its base power";
  EXPECT_GT(level["score"].get<int>(), 0) << level;
  EXPECT_EQ(level["bestScore"], level["score"]) << "the first run sets the best score";
  EXPECT_GT(level["moneyEarned"].get<double>(), 0) << level;
  EXPECT_EQ(level["money"], level["moneyEarned"]) << "a fresh save starts without money";
}

TEST_F(RunReportTest, TheRunsSoundsAreCountedAndNoneAreWhileTheSoundSettingIsOff) {
  for (const bool soundsEnabled : {true, false}) {
    // Both passes share one fixture, so the folder is wiped here too; otherwise the second would
    // start from the first one's save and could read its report.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    ASSERT_TRUE(store.Open((dataDir / "save.db").string()));
    store.SetBool("SoundsEnabled", soundsEnabled);
    // Closed so that the setting is stored before Run starts a game on the same file.
    store.Close();
    ASSERT_EQ(Run(300, reportPath), 0);
    const nlohmann::json report = Report();
    ASSERT_TRUE(report.contains("levels")) << report;
    const int sounds = report["levels"][0]["sounds"].get<int>();
    if (soundsEnabled) {
      EXPECT_GT(sounds, 0) << "the volleys of the first seconds are heard";
    } else {
      EXPECT_EQ(sounds, 0);
    }
  }
}

TEST_F(RunReportTest, ASigtermEndsTheRunAndTheReportIsStillWritten) {
  // The limit lies far beyond frame 120, so it is the signal that ends the run, and the 0 shows
  // that a SIGTERM counts as a normal end.
  ASSERT_EQ(Run(100000, reportPath, 120), 0);
  const nlohmann::json report = Report();
  ASSERT_TRUE(report.contains("levels")) << report;
  ASSERT_EQ(report["levels"].size(), 1u);
  EXPECT_EQ(report["levels"][0]["result"], "unfinished");
  EXPECT_LT(report["levels"][0]["seconds"].get<double>(), 2.0) << "stopped at frame 120, not at the frame limit";
}

TEST_F(RunReportTest, AnUnwritablePathFailsTheRunAfterItEnds) {
  // The parent folder does not exist, so the report cannot be created and the exit code becomes 1
  // although the game played its frames.
  EXPECT_EQ(Run(30, (dataDir / "no-such-folder" / "report.json").string()), 1);
  EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db")) << "the run itself went ahead";
}

}  // namespace
