#pragma once
// RoadPartsAssigned: the check every road-laying generator makes before it builds, so that a road
// without a start point or a part template is named once in the same words, whichever generator it is.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

/// Whether both are set; warns about the first one missing.
bool RoadPartsAssigned(const Engine::Transform* roadStartPointTr, const Engine::GameObject* roadPrefab);

}  // namespace CorvalePackages::StraightRunnerStarterSetup
