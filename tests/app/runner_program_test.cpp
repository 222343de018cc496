// The program's own start-up, run headless as main runs it, with a data folder of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "app/run_query.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/headless_run.h"

namespace {

class RunnerProgramTest : public ::testing::TestWithParam<bool> {
 protected:
  RunnerProgramTest() {
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    std::filesystem::remove_all(dataDir);
    Engine::ResetServices();
  }
  ~RunnerProgramTest() override {
    Engine::ResetServices();
    Engine::KeyValueStore::Current().Close();
    std::filesystem::remove_all(dataDir);
  }

  /// `beforeFrame`, when given, runs before each frame, after the game's own hook.
  int Run(int frames, bool autoplay = false, std::function<void()> beforeFrame = {}) {
    Engine::RunSettings settings = Engine::Testing::HeadlessRun(frames, dataDir.string());
    GameStartupOptions options;
    options.dataDir = settings.dataDir;
    options.sceneMode = GetParam();
    options.autoplay = autoplay;
    Engine::GameHooks hooks = GameStartup::MakeHooks(options);
    if (beforeFrame)
      hooks.beforeFrame = [game = hooks.beforeFrame, beforeFrame](Engine::World& world) {
        if (game) game(world);
        beforeFrame();
      };
    const int code = Engine::RunGame(settings, hooks);
    Engine::ResetServices();  // closes the event files, as the end of the program would
    return code;
  }

  std::vector<std::string> AnalyticsLines() const {
    std::ifstream file(dataDir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("runner-shooter-program-" + std::to_string(getpid()));
};

TEST_P(RunnerProgramTest, HeadlessRunStartsLevelOneAndKeepsTheCountersForTheNextRun) {
  ASSERT_EQ(Run(120), 0);
  std::vector<std::string> lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("event":"level_started","level":1)"), std::string::npos) << lines[0];
  EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db"));

  // The quit step saved the counters, so a second run plays the same first level again and appends.
  ASSERT_EQ(Run(60), 0);
  lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(R"("level":1)"), std::string::npos) << lines[1];
}

// The browser page's query hook reads these; a query looks and never creates a missing manager.
TEST_P(RunnerProgramTest, TheRunAnswersQueriesByNameWithWhatThePlayerSees) {
  EXPECT_EQ(QueryRun("level"), std::nullopt) << "no world yet";
  std::map<int, std::map<std::string, std::optional<double>>> seen;
  int frame = 0;
  const char* const names[] = {"level", "money", "volleys", "frames", "paused", "lives"};
  const auto ask = [&] {
    if (++frame % 100 == 0)
      for (const char* name : names) seen[frame][name] = QueryRun(name);
  };
  ASSERT_EQ(Run(300, true, ask), 0);
  const auto& early = seen[100];
  const auto& late = seen[300];
  EXPECT_EQ(early.at("level"), 1.0);
  EXPECT_EQ(early.at("money"), 0.0) << "a new player has no money";
  EXPECT_EQ(early.at("frames"), 99.0) << "asked before the hundredth frame";
  EXPECT_EQ(early.at("lives"), std::nullopt);
  EXPECT_EQ(late.at("paused"), 0.0) << "the autoplay plays on";
  ASSERT_TRUE(late.at("volleys").has_value());
  EXPECT_GT(*late.at("volleys"), 0.0) << "the autoplay started the run and the gun fired";
  EXPECT_EQ(QueryRun("volleys"), std::nullopt) << "the run is over";
}

INSTANTIATE_TEST_SUITE_P(BothModes, RunnerProgramTest, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "SceneMode" : "LevelDataMode"; });

}  // namespace
