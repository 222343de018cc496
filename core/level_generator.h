#pragma once
// LevelGenerator: builds a level of the level-data mode under the level parent, clearing the last one.

#include "core/singleton.h"
#include "engine/core/transform.h"

class GameLevelData;
namespace Managers {
class LevelManagerSOMode;
}

class LevelGenerator : public Corvale::Core::Singleton<LevelGenerator> {
 public:
  /// Spawned objects of other subsystems go here too, so that they are cleared with the level.
  Engine::Ref<Engine::Transform> levelParent;
  Engine::Ref<Managers::LevelManagerSOMode> levelManager;

  /// Clears the previous level, then clones the level's template under the level parent.
  void GenerateLevel(GameLevelData* level);
  /// Destroys every child of the level parent at the end of the frame.
  void ClearPreviousLevelObjects();

  REFLECTED(LevelGenerator);
};
