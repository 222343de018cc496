#pragma once
// The game's scenes, level templates and data assets, built in code until the content loader reads them
// from assets/. Build list: 0 start-up, 1 a non-level scene, then either the gameplay scene (level-data
// mode) or one scene per level (scene mode).

namespace Engine {
class World;
}

class CodeScenes {
 public:
  static constexpr int LEVEL_COUNT = 5;

  /// Puts the configuration asset and the level data assets (with their templates) into GameResources.
  static void InstallResources();
  /// Sets the build list of the mode; InstallResources must have run.
  static void SetBuildScenes(Engine::World& world, bool sceneMode);
};
