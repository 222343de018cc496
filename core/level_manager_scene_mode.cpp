/*
 * Supplies the two steps the shared level logic leaves open, counting levels and loading one, with
 * scenes as the levels.
 */
#include "core/level_manager_scene_mode.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Managers {

REFLECT_TYPE(LevelManagerSceneMode) { type.Base<LevelManager>(); }

void LevelManagerSceneMode::SetMaxLevelCount() {
  // With 12 scenes the count starts at 10; OnMaxLevelCountSet then builds the index lists and
  // takes the disabled levels off it.
  maxLevelCount = Engine::World::Current().SceneCount() - nonLevelSceneCount;
  OnMaxLevelCountSet();
}

void LevelManagerSceneMode::PrepareCurrentLevel() {
  if (const int index = UpcomingLevel(); index >= 0) Engine::World::Current().PrepareScene(index + nonLevelSceneCount);
}

void LevelManagerSceneMode::LoadLevel() {
  LevelManager::LoadLevel();
  // Repeats the choice LoadCurrentLevel just made: the base call saved that position, and
  // startByLevelNumber is not cleared until this returns.
  const int index = CalculatedCurrentLevel();
  if (index >= 0) Engine::World::Current().LoadScene(index + nonLevelSceneCount);
  if (OnLevelLoaded.HasHandlers()) OnLevelLoaded.Raise();
  Engine::Log::Info("Level Loaded Successfully from Scene Mode ! ");
}

}  // namespace Managers
