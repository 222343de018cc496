/*
 * Gives the hexes of a road part their strength and money, either from x, y, z triples picked by
 * sibling index or as one value for all. Both ways write the strength, its label and its cached
 * copy together, so the three agree. The part's trigger handler passes the request for more road
 * up to the generator found among its parents.
 */
#include "level_end/level_end_hex_group.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "level_end/endless_road_spawner_trigger.h"
#include "level_end/level_end_road_generator.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(LevelEndHexGroup) {
  type.Field("allHexObstacles", &LevelEndHexGroup::allHexObstacles)
      .Field("useDefaultConfigValues", &LevelEndHexGroup::useDefaultConfigValues)
      .Field("defaultConfig", &LevelEndHexGroup::defaultConfig)
      .Method("OnGroupAreaTriggerEnter", &LevelEndHexGroup::OnGroupAreaTriggerEnter);
}

void LevelEndHexGroup::Start() {
  if (useDefaultConfigValues) SetHexGroupValue(defaultConfig);
}

// A hex at sibling index 0 takes x, index 1 takes y, and anything higher keeps the z values set
// first: with hexObsValues {5, 10, 15} a third and a fourth child both get 15. The index counts
// the parent's children, not the entries of allHexObstacles, so reordering the children changes
// the values while reordering the list does not.
int LevelEndHexGroup::SetObstacleValuesByOrder(HexObstacle& hexObstacle, const LevelEndRoadPartConfig& config) {
  const int order = hexObstacle.GetTransform()->GetSiblingIndex();
  int money = config.moneyValues.z;
  hexObstacle.obstacleValue = config.hexObsValues.z;
  if (order == 0) {
    hexObstacle.obstacleValue = config.hexObsValues.x;
    money = config.moneyValues.x;
  } else if (order == 1) {
    hexObstacle.obstacleValue = config.hexObsValues.y;
    money = config.moneyValues.y;
  }
  hexObstacle.SetCollectableMoneyAmount(money);
  return hexObstacle.obstacleValue;
}

void LevelEndHexGroup::SetHexGroupValue(const LevelEndRoadPartConfig& config) {
  for (const auto& hex : allHexObstacles) {
    if (!hex) continue;
    const int value = SetObstacleValuesByOrder(*hex, config);
    hex->SetObstacleValText(value);
    hex->cachedObstacleValue = value;
  }
}

void LevelEndHexGroup::SetHexGroupValue(int obsValue, int moneyAmount) {
  for (const auto& hex : allHexObstacles) {
    if (!hex) continue;
    hex->obstacleValue = obsValue;
    hex->SetObstacleValText(obsValue);
    hex->cachedObstacleValue = obsValue;
    hex->SetCollectableMoneyAmount(moneyAmount);
  }
}

void LevelEndHexGroup::OnGroupAreaTriggerEnter(EndlessRoadSpawnerTrigger* spawnerTrigger) {
  (void)spawnerTrigger;
  auto* generator = GetComponentInParent<LevelEndRoadGenerator>();
  if (!generator) {
    Engine::Log::Warning("{}: LevelEndHexGroup: no LevelEndRoadGenerator above this part; the road does not grow",
                         GetGameObject()->GetName());
    return;
  }
  generator->SpawnNewPartToEndless();
}

}  // namespace CorvalePackages::HighScoreLevelEnding
