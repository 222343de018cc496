#pragma once
// LevelEndHexGroup: the hexes of one level-end road part, given their values by their order.

#include <vector>

#include "engine/core/component.h"
#include "level_end/hex_obstacle.h"
#include "level_end/level_end_road_part_config.h"

namespace CorvalePackages::HighScoreLevelEnding {

class EndlessRoadSpawnerTrigger;

class LevelEndHexGroup : public Engine::Component {
 public:
  std::vector<Engine::Ref<HexObstacle>> allHexObstacles;
  /// Apply defaultConfig on the first frame (it then replaces what the road generator gave).
  bool useDefaultConfigValues = false;
  LevelEndRoadPartConfig defaultConfig;

  void Start() override;
  /// Each hex takes the x, y or z values by its place among its parent's children (0, 1, any other).
  void SetHexGroupValue(const LevelEndRoadPartConfig& config);
  /// Every hex the same value and money.
  void SetHexGroupValue(int obsValue, int moneyAmount);
  /// The player reached this part's spawner: the road grows by one part.
  void OnGroupAreaTriggerEnter(EndlessRoadSpawnerTrigger* spawnerTrigger);

  REFLECTED(LevelEndHexGroup);

 private:
  static int SetObstacleValuesByOrder(HexObstacle& hexObstacle, const LevelEndRoadPartConfig& config);
};

}  // namespace CorvalePackages::HighScoreLevelEnding
