#include "core/game_level_data.h"

REFLECT_TYPE(GameLevelData) { type.Field("levelPrefab", &GameLevelData::levelPrefab); }
