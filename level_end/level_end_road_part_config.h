#pragma once
// LevelEndRoadPartConfig: the values of one level-end road part, for its first, second and third hex.

#include "engine/core/type_builder.h"

namespace CorvalePackages::HighScoreLevelEnding {

/// Three whole numbers, one per hex of a part (content: {"x": 5, "y": 10, "z": 15}).
struct Vector3Int {
  int x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3Int&, const Vector3Int&) = default;
  REFLECTED(Vector3Int);
};

struct LevelEndRoadPartConfig {
  Vector3Int moneyValues;
  Vector3Int hexObsValues;
  REFLECTED(LevelEndRoadPartConfig);
};

}  // namespace CorvalePackages::HighScoreLevelEnding
