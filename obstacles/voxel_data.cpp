/*
 * Registers a block kind's experience and health fields with reflection.
 */
#include "obstacles/voxel_data.h"

REFLECT_TYPE(VoxelData) { type.Field("expValue", &VoxelData::expValue).Field("voxelHealth", &VoxelData::voxelHealth); }
