// Live reload as a designer meets it: a broken save leaves the game running and names the problem; the
// fix after it restarts the level on the new content.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_startup.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Gives the test a private copy of the assets in a temporary folder named after the process, so
// that it can spoil and mend a level file without touching the real ones.
class LiveReloadTest : public ::testing::Test {
 protected:
  LiveReloadTest() {
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(RS_ASSETS_DIR, assets, fs::copy_options::recursive);
    // Read from the copy before anything is changed, so `level` stays the good text from which
    // both the broken and the moved version are made.
    std::ifstream file(assets / LEVEL);
    std::stringstream text;
    text << file.rdbuf();
    level = text.str();
    Engine::ResetServices();
  }
  ~LiveReloadTest() override {
    Engine::ResetServices();
    // The store's data folder lies under root, so the store is closed before the folder is
    // deleted.
    Engine::KeyValueStore::Current().Close();
    fs::remove_all(root);
  }

  // The stream is a temporary: it is flushed and closed at the end of the statement, so the whole
  // text is written when Save returns.
  void Save(const std::string& text) const { std::ofstream(assets / LEVEL) << text; }

  static constexpr const char* LEVEL = "templates/levels/level1.template.json";
  // Has to match the template character for character, spaces included.
  static constexpr const char* GATE_AT = R"("name": "FireRateGate", "position": [0, 0, 20])";
  fs::path root = fs::temp_directory_path() / ("live-reload-" + std::to_string(getpid()));
  fs::path assets = root / "assets";
  std::string level;
  Engine::LogCapture log;
};

TEST_F(LiveReloadTest, BrokenSaveKeepsTheGameRunningAndTheFixRestartsTheLevelOnIt) {
  const size_t gate = level.find(GATE_AT);
  ASSERT_NE(gate, std::string::npos) << "level 1 no longer places its first gate as this test expects";
  std::string moved = level;
  moved.replace(gate, std::string(GATE_AT).size(), R"("name": "FireRateGate", "position": [0, 0, 25])");

  Engine::RunSettings settings = Engine::Testing::HeadlessRun(200000, (root / "data").string());
  settings.assetsDir = assets.string();
  settings.liveReload = true;
  GameStartupOptions options;
  options.dataDir = settings.dataDir;
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);

  // Each stage waits for one visible effect before the next save is made, so the broken text is
  // noticed before the fix replaces it.
  enum class Stage { WaitForLevel, WaitForProblem, WaitForRestart, Done };
  Stage stage = Stage::WaitForLevel;
  double brokenAt = 0;
  bool ranOnThroughTheProblem = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  const auto play = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    play(world);
    const double now = Engine::Time::TimeAsDouble();
    Engine::GameObject* firstGate = Engine::GameObject::Find("FireRateGate");
    switch (stage) {
      case Stage::WaitForLevel:
        if (!firstGate) break;
        Save(level.substr(0, level.size() / 2));  // a save cut short: not JSON
        brokenAt = now;
        stage = Stage::WaitForProblem;
        break;
      case Stage::WaitForProblem:
        if (!log.Contains("the game keeps running on the last good content")) break;
        // Taken before the fix is saved: game time has moved past the break and the gate still
        // stands at its old z of 20.
        ranOnThroughTheProblem = now > brokenAt && firstGate && firstGate->GetTransform()->GetLocalPosition().z == 20;
        Save(moved);
        stage = Stage::WaitForRestart;
        break;
      case Stage::WaitForRestart:
        // Only the moved text puts the gate at 25, so this shows that the new content was loaded.
        // Both numbers are exact as floats, so == works.
        if (firstGate && firstGate->GetTransform()->GetLocalPosition().z == 25) stage = Stage::Done;
        break;
      case Stage::Done:
        break;
    }
    // The wall-clock limit ends a run that is stuck in a stage; the check on `stage` after the run
    // then fails instead of the test hanging.
    if (stage == Stage::Done || std::chrono::steady_clock::now() > deadline) world.Quit();
  };
  EXPECT_EQ(Engine::RunGame(settings, hooks), 0);
  EXPECT_TRUE(log.Contains(std::string(LEVEL) + ": line ")) << "the problem names the file and the place";
  EXPECT_TRUE(ranOnThroughTheProblem);
  EXPECT_EQ(stage, Stage::Done) << "the fixed save never restarted the level";
  EXPECT_TRUE(log.Contains("the game restarts on it", Engine::LogLevel::Info));
}

}  // namespace
