#pragma once
// GameLevelData: one level of the level-data mode; its template holds the whole level.

#include <string>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"

class GameLevelData : public Engine::Asset {
 public:
  Engine::Ref<Engine::GameObject> levelPrefab;

  /// The level's template: levelPrefab, read from the template file on first use when none is set, so
  /// that starting the game reads only the levels it plays. Null (logged) when the file cannot be read.
  Engine::GameObject* GetLevelPrefab();
  /// The template file (relative to the assets folder) read by the first GetLevelPrefab.
  void SetTemplatePath(std::string file) { templatePath = std::move(file); }

  REFLECTED(GameLevelData);

 private:
  std::string templatePath;
};
