// --dump-scene on the shipped game: the first level played headless for a few seconds is written out,
// and the file read back (before anything in it wakes, as a voxel wall or the level-end road would build
// themselves again) dumps to the same bytes. Opened in the game, as --scene opens it, a dump plays on
// from the level the run was playing.

#include "engine/content/scene_dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/game_startup.h"
#include "core/game_level_data.h"
#include "core/game_manager.h"
#include "core/level_manager_so_mode.h"
#include "engine/app/application.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// "line N: A | B" for the first line where the texts part; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, x));
    const bool moreRight = static_cast<bool>(std::getline(right, y));
    if (!moreLeft && !moreRight) return "";
    if (moreLeft != moreRight || x != y) return "line " + std::to_string(line) + ": " + x + " | " + y;
  }
}

/// Plays the game headless for `frames` frames on the store in `dataDir` and returns the dump of its end.
std::string PlayAndDump(Engine::RunSettings settings, GameStartupOptions options, const fs::path& dumpFile) {
  settings.dumpScenePath = dumpFile.string();
  options.dataDir = settings.dataDir;
  options.sceneMode = false;
  Engine::ResetServices();
  EXPECT_EQ(Engine::RunGame(settings, GameStartup::MakeHooks(options)), 0);
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();
  return ReadFile(dumpFile);
}

/// The first component of type `type` in the dump's tree.
const nlohmann::json* FindComponent(const nlohmann::json& node, std::string_view type) {
  if (!node.is_object()) return nullptr;
  if (const auto list = node.find("components"); list != node.end())
    for (const auto& component : *list)
      if (component.value("type", "") == type) return &component;
  for (const auto& [key, value] : node.items())
    if (key == "children" || key == "objects")
      for (const auto& child : value)
        if (const nlohmann::json* found = FindComponent(child, type)) return found;
  return nullptr;
}

/// Every component type named anywhere in the dump.
std::set<std::string> ComponentTypes(const nlohmann::json& node) {
  std::set<std::string> types;
  if (node.is_object()) {
    if (const auto list = node.find("components"); list != node.end())
      for (const auto& component : *list) types.insert(component.value("type", ""));
    for (const auto& [key, value] : node.items())
      if (key == "children" || key == "objects")
        for (const auto& child : value) types.merge(ComponentTypes(child));
  }
  return types;
}

TEST(SceneDumpTest, TheFirstLevelInPlayDumpsToAFileThatReadsBackAsTheSameBytes) {
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  const fs::path dir = fs::temp_directory_path() / ("runner-shooter-dump-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path dumpFile = dir / "level1.scene.json";
  GameStartupOptions options;
  options.autoplay = true;
  const std::string dumped =
      PlayAndDump(Engine::Testing::HeadlessRun(240, (dir / "data").string(), 1), options, dumpFile);
  const std::set<std::string> types = ComponentTypes(nlohmann::json::parse(dumped));
  for (const char* type : {"GameManager", "GunController", "VoxelObstacleGenerator", "Conveyor", "Camera"})
    EXPECT_TRUE(types.contains(type)) << "the dump holds a " << type;

  std::string again;
  {
    Engine::World world;
    Engine::Content& content = Engine::Content::Current();
    Engine::ProjectSettings project;
    ASSERT_TRUE(Engine::ReadProjectSettings(content, project));
    Engine::ApplyProjectSettings(project);
    Engine::GameObject* holder = content.BuildSceneAsleep("level1.scene.json", dumped);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(content.Problems().empty()) << content.Problems().front();
    std::vector<Engine::GameObject*> roots;
    for (int i = 0; i < holder->GetTransform()->GetChildCount(); ++i)
      roots.push_back(holder->GetTransform()->GetChild(i)->GetGameObject());
    again = Engine::DumpObjects(roots, content).text;
  }
  fs::remove_all(dir);
  EXPECT_EQ(FirstDifference(dumped, again), "");
}

TEST(SceneDumpTest, ADumpOpenedInTheGamePlaysOnFromTheLevelTheRunWasPlaying) {
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  const fs::path dir = fs::temp_directory_path() / ("runner-shooter-dump-open-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string dataDir = (dir / "data").string();
  GameStartupOptions options;
  options.levelNumber = 3;  // the level counters in the store and the manager say 3, not 1
  const nlohmann::json dumped =
      nlohmann::json::parse(PlayAndDump(Engine::Testing::HeadlessRun(30, dataDir, 1), options, dir / "run.scene.json"));
  const nlohmann::json* recorded = FindComponent(dumped, "LevelManagerSOMode");
  ASSERT_NE(recorded, nullptr);

  // Opened as --scene opens it, on the run's own store.
  Engine::ResetServices();
  Engine::SetServiceDataDirectory(dataDir);
  Engine::SetDefaultStorePath((fs::path(dataDir) / "save.db").string());
  {
    Engine::World world;
    Engine::Content& content = Engine::Content::Current();
    Engine::ProjectSettings project;
    ASSERT_TRUE(Engine::ReadProjectSettings(content, project));
    Engine::ApplyProjectSettings(project);
    ASSERT_TRUE(content.LoadSceneFromText("scenes/run.scene.json", dumped.dump()));
    world.RunFor(0.2f, 1.0f / 60.0f);

    auto* levels = Engine::FindObjectOfType<Managers::LevelManagerSOMode>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelIndexesToUse, recorded->at("levelIndexesToUse").get<std::vector<int>>());
    EXPECT_EQ(levels->levelIndexesToUseAfterLoop, recorded->at("levelIndexesToUseAfterLoop").get<std::vector<int>>());
    EXPECT_EQ(levels->maxLevelCount, recorded->at("maxLevelCount").get<int>());
    const auto playing = [&] {
      const GameLevelData* level = levels->GetCurrentGameLevelData();
      return std::make_pair(levels->levelCounter + 1, level ? level->GetName() : std::string("none"));
    };
    EXPECT_EQ(playing(), std::make_pair(3, std::string("templates/levels/level3.template.json")));

    Managers::GameManager::I()->LevelCompleted();
    Managers::GameManager::I()->SetupStartLevel();
    world.RunFor(0.1f, 1.0f / 60.0f);
    EXPECT_EQ(playing(), std::make_pair(4, std::string("templates/levels/level4.template.json")));
    world.Quit();
  }
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();
  fs::remove_all(dir);
}

}  // namespace
