#include "core/game_level_data.h"

#include "engine/content/content.h"

REFLECT_TYPE(GameLevelData) { type.Field("levelPrefab", &GameLevelData::levelPrefab); }

Engine::GameObject* GameLevelData::GetLevelPrefab() {
  if (!levelPrefab && !templatePath.empty()) {
    // Once: a file that cannot be read is logged by the read and stays missing, not retried every load.
    levelPrefab = Engine::Content::Current().LoadTemplate(templatePath);
    templatePath.clear();
  }
  return levelPrefab.Get();
}
