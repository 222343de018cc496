#pragma once
// GameLevelData: one level of the level-data mode; its template holds the whole level.

#include "engine/core/asset.h"
#include "engine/core/game_object.h"

class GameLevelData : public Engine::Asset {
 public:
  Engine::Ref<Engine::GameObject> levelPrefab;
  REFLECTED(GameLevelData);
};
