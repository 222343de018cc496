/*
 * Builds the configured road by cloning one prefab, then appends one part per later request, its
 * strength raised by a fixed step. lastSpawnedPos and the three lastGeneratedHexValue fields carry
 * the state from part to part, so endless mode continues where the configured list stopped. An
 * append made before the build would start from a zero position and zero strength.
 */
#include "level_end/level_end_road_generator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "level_end/endless_road_spawner_trigger.h"
#include "level_end/level_end_hex_group.h"
#include "runner/road_parts_assigned.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(LevelEndRoadGenerator) {
  type.Field("roadPrefab", &LevelEndRoadGenerator::roadPrefab)
      .Field("dstBetweenRoadParts", &LevelEndRoadGenerator::dstBetweenRoadParts)
      .Field("roadStartPointTr", &LevelEndRoadGenerator::roadStartPointTr)
      .Field("levelEndRoadPartConfigs", &LevelEndRoadGenerator::levelEndRoadPartConfigs)
      .Field("endlessLevelEndEnabled", &LevelEndRoadGenerator::endlessLevelEndEnabled)
      .Field("addObsValueForEndless", &LevelEndRoadGenerator::addObsValueForEndless)
      .Field("constantMoneyValueForEndless", &LevelEndRoadGenerator::constantMoneyValueForEndless)
      .Method("SpawnNewPartToEndless", &LevelEndRoadGenerator::SpawnNewPartToEndless);
}

namespace {
/// Endless parts made ready (as spare clones) when the road is built: each part's hexes are stronger than
/// the last one's, so a run seldom gets more than a few parts past the configured road.
constexpr int ENDLESS_PARTS_READY = 6;
}  // namespace

void LevelEndRoadGenerator::OnEnable() {
  if (!StraightRunnerStarterSetup::RoadPartsAssigned(roadStartPointTr.Get(), roadPrefab.Get())) return;
  GenerateRoads();
  // Must follow GenerateRoads: it searches the children for triggers, and the parts become
  // children only as they are spawned.
  EndlessEnableHandleCheck();
  // So that appending a part while the gun runs on costs no heap work.
  if (endlessLevelEndEnabled) Engine::World::Current().WarmSpares(*roadPrefab, ENDLESS_PARTS_READY);
}

void LevelEndRoadGenerator::GenerateRoads() {
  ClearGeneratedRoads();
  for (size_t i = 0; i < levelEndRoadPartConfigs.size(); ++i) {
    Engine::GameObject* part = SpawnNewRoadPart();
    SetLevelEndHexGroupConfig(*part, levelEndRoadPartConfigs[i]);
    // The first part sits on the start point and each next one a step further along z: with the
    // default step of 60 and a start at z 10, three parts land at 10, 70 and 130.
    if (i == 0) {
      lastSpawnedPos = roadStartPointTr->GetLocalPosition();
    } else {
      lastSpawnedPos.z += dstBetweenRoadParts;
    }
    part->GetTransform()->SetLocalPosition(lastSpawnedPos);
  }
  Engine::Log::Warning("ROADS GENERATED!");
}

// Returns the part parented and scaled but not placed; both callers set its local position
// afterwards. The any_of scan keeps a part from being listed twice, so ClearGeneratedRoads meets
// it once.
Engine::GameObject* LevelEndRoadGenerator::SpawnNewRoadPart() {
  Engine::GameObject* part = Engine::Instantiate(*roadPrefab);
  part->GetTransform()->SetParent(GetTransform(), true);
  part->GetTransform()->SetLocalScale(roadStartPointTr->GetLocalScale());
  const bool known = std::any_of(generatedRoads.begin(), generatedRoads.end(),
                                 [part](const auto& road) { return road.Get() == part; });
  if (!known) generatedRoads.emplace_back(part);
  return part;
}

// The values are remembered even when the part has no LevelEndHexGroup, so endless mode still
// counts on from the last config in the list.
void LevelEndRoadGenerator::SetLevelEndHexGroupConfig(Engine::GameObject& part, const LevelEndRoadPartConfig& config) {
  if (auto* group = part.GetComponent<LevelEndHexGroup>()) group->SetHexGroupValue(config);
  lastGeneratedHexValueX = config.hexObsValues.x;
  lastGeneratedHexValueY = config.hexObsValues.y;
  lastGeneratedHexValueZ = config.hexObsValues.z;
}

void LevelEndRoadGenerator::SpawnNewPartToEndless() {
  if (!roadPrefab || !roadStartPointTr) return;
  Engine::GameObject* part = SpawnNewRoadPart();
  lastSpawnedPos.z += dstBetweenRoadParts;
  part->GetTransform()->SetLocalPosition(lastSpawnedPos);
  SetHexGroupConfigForEndless(*part);
}

// The sums are stored back, so the growth adds up: after a last config of {100, 150, 200} and a
// step of 50, the next parts get {150, 200, 250} and then {200, 250, 300}, while the money stays
// constant.
void LevelEndRoadGenerator::SetHexGroupConfigForEndless(Engine::GameObject& endlessRoadPart) {
  lastGeneratedHexValueX += addObsValueForEndless;
  lastGeneratedHexValueY += addObsValueForEndless;
  lastGeneratedHexValueZ += addObsValueForEndless;
  const int money = constantMoneyValueForEndless;
  const LevelEndRoadPartConfig config{.moneyValues = {money, money, money},
                                      .hexObsValues = {lastGeneratedHexValueX, lastGeneratedHexValueY,
                                                       lastGeneratedHexValueZ}};
  if (auto* group = endlessRoadPart.GetComponent<LevelEndHexGroup>()) group->SetHexGroupValue(config);
}

// Resets position and strengths along with the list, so a rebuild on a later enable starts afresh
// instead of continuing the old road.
void LevelEndRoadGenerator::ClearGeneratedRoads() {
  lastSpawnedPos = glm::vec3(0);
  for (const auto& road : generatedRoads)
    if (road) Engine::Destroy(road.Get());
  generatedRoads.clear();
  lastGeneratedHexValueX = lastGeneratedHexValueY = lastGeneratedHexValueZ = 0;
}

void LevelEndRoadGenerator::EndlessEnableHandleCheck() {
  if (endlessLevelEndEnabled) return;
  for (auto* trigger : GetGameObject()->GetComponentsInChildren<EndlessRoadSpawnerTrigger>())
    trigger->GetGameObject()->SetActive(false);
}

}  // namespace CorvalePackages::HighScoreLevelEnding
