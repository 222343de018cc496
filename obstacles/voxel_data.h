#pragma once
// VoxelData: one kind of voxel block, shared by every block of that kind.

#include "engine/core/asset.h"

class VoxelData : public Engine::Asset {
 public:
  /// Experience the gun gets when a block of this kind has ridden the conveyor to its end.
  float expValue = 0;
  /// Starting health of a block of this kind.
  int voxelHealth = 0;

  REFLECTED(VoxelData);
};
