/*
 * Tests the start point before the part template and returns at the first null, so with both
 * missing the log names only 'roadStartPointTr'.
 */
#include "runner/road_parts_assigned.h"

#include "engine/core/log.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

bool RoadPartsAssigned(const Engine::Transform* roadStartPointTr, const Engine::GameObject* roadPrefab) {
  if (!roadStartPointTr) {
    Engine::Log::Warning("'roadStartPointTr' is not assigned !");
    return false;
  }
  if (!roadPrefab) {
    Engine::Log::Warning("'roadPrefab' is not assigned !");
    return false;
  }
  return true;
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
