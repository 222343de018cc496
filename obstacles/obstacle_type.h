#pragma once
// How a generated voxel wall spreads its materials and block kinds over its blocks.

#include <cstdint>

/// Concentric rectangles from the border in, horizontal rows from the bottom, or columns from the left.
enum class ObstacleType : int32_t { Layers = 0, Rows = 1, Columns = 2 };
/// What a pattern hands out: a material, or a block kind with its health.
enum class SetType : int32_t { Color = 0, Health = 1 };
