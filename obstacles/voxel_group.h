#pragma once
// VoxelGroup: the wall a voxel block belongs to. Its first child holds the blocks still standing; it
// carries the physics settings and default kind every block copies, and the bumps the wall takes from
// the runner before it vanishes.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_material.h"
#include "obstacles/voxel_data.h"

class VoxelGroup : public Engine::Component {
 public:
  /// Hand-placed blocks: true, each keeps its own kind and shows its health; false, every block takes the
  /// group's kind, starts at 0 health and falls at the first hit.
  bool isVoxelDataSetEnabled = false;
  Engine::Ref<VoxelData> voxelData;
  Engine::Ref<Engine::PhysicsMaterial> voxelPhysicMaterial;
  /// Extra backward speed of a block shot out (units per second, times 1.5).
  float depthForce = 2;
  /// Backward speed of a block shot out: a whole number from minForce to maxForce - 1.
  int minForce = 3;
  int maxForce = 9;
  /// Seconds between a block falling out and jumping onto the conveyor.
  float moveToConveyorDelay = 1;
  /// World height below which a block still in the wall does not sink.
  float voxelVerticalPositionLimit = 1.4f;
  /// Bumps the wall takes; it vanishes at the one that leaves 0 or less.
  int bounceCountForVoxels = 2;

  /// Blocks still in the wall: the children of the first child.
  int GetVoxelCount() const;
  int GetBounceCount() const { return bounceCountForVoxels; }
  void SetBounceCount(int value) { bounceCountForVoxels = value; }

  /// A block of this wall touched the runner. Every block touching in one physics step is one bump: it
  /// pushes the runner back once, counts once, and at the last one removes the wall.
  void Bump();

  REFLECTED(VoxelGroup);

 private:
  int64_t lastBumpStep = -1;
};
