/*
 * Counts the blocks still in a wall and turns runner contacts into bumps, until the bumps run out
 * and the wall's object is destroyed.
 */
#include "obstacles/voxel_group.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "runner/movement_controller.h"

REFLECT_TYPE(VoxelGroup) {
  type.Field("isVoxelDataSetEnabled", &VoxelGroup::isVoxelDataSetEnabled)
      .Field("voxelData", &VoxelGroup::voxelData)
      .Field("voxelPhysicMaterial", &VoxelGroup::voxelPhysicMaterial)
      .Field("depthForce", &VoxelGroup::depthForce)
      .Field("minForce", &VoxelGroup::minForce)
      .Field("maxForce", &VoxelGroup::maxForce)
      .Field("moveToConveyorDelay", &VoxelGroup::moveToConveyorDelay)
      .Field("voxelVerticalPositionLimit", &VoxelGroup::voxelVerticalPositionLimit)
      .Field("bounceCountForVoxels", &VoxelGroup::bounceCountForVoxels);
}

// A block shot out is reparented under the level, so it leaves this count by itself;
// Voxel::TakeDamage destroys the group at 0.
int VoxelGroup::GetVoxelCount() const {
  const Engine::Transform* self = GetTransform();
  return self->GetChildCount() > 0 ? self->GetChild(0)->GetChildCount() : 0;
}

void VoxelGroup::Bump() {
  const int64_t step = Engine::Time::FixedStepCount();
  // Several blocks can touch the runner in one step; without this check, two of them would use up
  // a count of 2 at once.
  if (step == lastBumpStep) return;
  lastBumpStep = step;
  CorvalePackages::StraightRunnerStarterSetup::MovementController::I()->PlayerBounceBackAnim();
  bounceCountForVoxels -= 1;
  if (bounceCountForVoxels <= 0) Engine::Destroy(GetGameObject());
}
