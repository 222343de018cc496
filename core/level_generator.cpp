/*
 * Replaces the content of levelParent with a clone of a level's template, which the level data may
 * read from disk on first request.
 */
#include "core/level_generator.h"

#include <vector>

#include "core/game_level_data.h"
#include "core/level_manager_so_mode.h"
#include "engine/core/log.h"

REFLECT_TYPE(LevelGenerator) {
  type.Field("levelParent", &LevelGenerator::levelParent)
      .Field("levelManager", &LevelGenerator::levelManager)
      .Method("GenerateLevel", &LevelGenerator::GenerateLevel)
      .Method("ClearPreviousLevelObjects", &LevelGenerator::ClearPreviousLevelObjects);
}

void LevelGenerator::GenerateLevel(GameLevelData* level) {
  // Clearing comes before the template check, so a null level or unreadable template leaves the
  // parent without a level.
  ClearPreviousLevelObjects();
  Engine::GameObject* levelTemplate = level ? level->GetLevelPrefab() : nullptr;
  if (!levelTemplate) {
    Engine::Log::Warning("LevelGenerator: the level '{}' has no level template; nothing is built",
                         level ? level->GetName() : std::string("(none)"));
    return;
  }
  Engine::Instantiate(*levelTemplate, levelParent.Get());
}

void LevelGenerator::ClearPreviousLevelObjects() {
  if (!levelParent || levelParent->GetChildCount() == 0) return;
  // The list is copied before anything is destroyed, so changes to the parent's children cannot
  // disturb the loop.
  const std::vector<Engine::Transform*> children = levelParent->Children();
  for (Engine::Transform* child : children) Engine::Destroy(child->GetGameObject());
}
