/*
 * Registers the two value types with the engine's reflection, so that a part's money and hex
 * triples can be reached by field name.
 */
#include "level_end/level_end_road_part_config.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(Vector3Int) { type.Field("x", &Vector3Int::x).Field("y", &Vector3Int::y).Field("z", &Vector3Int::z); }
REFLECT_TYPE(LevelEndRoadPartConfig) {
  type.Field("moneyValues", &LevelEndRoadPartConfig::moneyValues)
      .Field("hexObsValues", &LevelEndRoadPartConfig::hexObsValues);
}

}  // namespace CorvalePackages::HighScoreLevelEnding
