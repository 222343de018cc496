/*
 * Prepares a world in a fixed order: service paths, resources, level mode, build list, then scene
 * 0. MakeHooks wraps this for the engine.
 */
#include "core/game_startup.h"

#include <fmt/format.h>

#include "core/code_scenes.h"
#include "core/corvale_config.h"
#include "core/game_manager.h"
#include "core/game_resources.h"
#include "core/level_manager.h"
#include "engine/core/world.h"
#include "engine/services/services.h"

bool GameStartup::Start(Engine::World& world, const GameStartupOptions& options) {
  Engine::SetServiceDataDirectory(options.dataDir);
  Engine::SetRemoteConfigPath(options.remoteConfigPath);
  CodeScenes::InstallResources();
  CorvaleConfig* config = GameResources::Load<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME);
  // An unset option keeps the asset's own mode. The override comes before the build list, which
  // depends on it.
  if (options.sceneMode) config->sceneModeEnabled = *options.sceneMode;
  CodeScenes::SetBuildScenes(world, config->sceneModeEnabled);
  return world.LoadSceneNow(0);
}

Engine::GameHooks GameStartup::MakeHooks(GameStartupOptions options) {
  Engine::GameHooks hooks;
  // The lambda owns the options, since the parameter is gone by the time the hook runs.
  hooks.start = [options = std::move(options)](Engine::World& world) { return Start(world, options); };
  hooks.progress = [](Engine::World&) -> std::string {
    auto* manager = Managers::LevelManager::I();
    return manager ? fmt::format("level {}", manager->levelCounter + 1) : std::string("no level yet");
  };
  return hooks;
}

// Matching is exact: "On" gives no value rather than false.
std::optional<bool> GameStartup::ParseOnOff(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}
