// --dump-scene on the shipped game: the first level played headless for a few seconds is written out,
// and the file read back (before anything in it wakes, as a voxel wall or the level-end road would build
// themselves again) dumps to the same bytes.

#include "engine/content/scene_dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/game_startup.h"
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
  Engine::ResetServices();
  Engine::RunSettings settings = Engine::Testing::HeadlessRun(240, (dir / "data").string(), 1);
  settings.dumpScenePath = dumpFile.string();
  GameStartupOptions options;
  options.dataDir = settings.dataDir;
  options.sceneMode = false;
  options.autoplay = true;
  ASSERT_EQ(Engine::RunGame(settings, GameStartup::MakeHooks(options)), 0);
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();

  const std::string dumped = ReadFile(dumpFile);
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

}  // namespace
