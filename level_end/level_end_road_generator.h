#pragma once
// LevelEndRoadGenerator: lays the level-end road from a list of part settings when it is enabled, and in
// endless mode appends ever stronger parts as the player reaches them.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "level_end/level_end_road_part_config.h"

namespace CorvalePackages::HighScoreLevelEnding {

class LevelEndHexGroup;

class LevelEndRoadGenerator : public Engine::Component {
 public:
  /// The part to clone: a LevelEndHexGroup and, for endless mode, an EndlessRoadSpawnerTrigger.
  Engine::Ref<Engine::GameObject> roadPrefab;
  float dstBetweenRoadParts = 60;
  /// Its local position places the first part; its local scale is every part's.
  Engine::Ref<Engine::Transform> roadStartPointTr;
  /// One per part, in road order.
  std::vector<LevelEndRoadPartConfig> levelEndRoadPartConfigs;
  bool endlessLevelEndEnabled = true;
  int addObsValueForEndless = 50;
  int constantMoneyValueForEndless = 25;

  void OnEnable() override;
  /// One more part past the last, each hex 'addObsValueForEndless' stronger than the last part's.
  void SpawnNewPartToEndless();
  /// The parts made so far, in road order.
  const std::vector<Engine::Ref<Engine::GameObject>>& GetGeneratedRoads() const { return generatedRoads; }

  REFLECTED(LevelEndRoadGenerator);

 private:
  std::vector<Engine::Ref<Engine::GameObject>> generatedRoads;
  glm::vec3 lastSpawnedPos{0};
  int lastGeneratedHexValueX = 0, lastGeneratedHexValueY = 0, lastGeneratedHexValueZ = 0;

  void GenerateRoads();
  Engine::GameObject* SpawnNewRoadPart();
  void SetLevelEndHexGroupConfig(Engine::GameObject& part, const LevelEndRoadPartConfig& config);
  void SetHexGroupConfigForEndless(Engine::GameObject& endlessRoadPart);
  void ClearGeneratedRoads();
  void EndlessEnableHandleCheck();
};

}  // namespace CorvalePackages::HighScoreLevelEnding
