#pragma once
// Cuts a mesh into cubic blocks, the way a voxel model is made from a sculpted one.
//
// The mesh's bounds are split into cells of one size. A cell is filled when its centre lies inside
// the closed surface or the surface passes within half a cell of it. Filled cells with an empty (or
// missing) neighbour across a face are the outer blocks: each takes the texture coordinate and
// sub-mesh of the nearest surface point, so blocks drawn with that coordinate show the model's
// picture. Filled cells surrounded on all six faces are the filler blocks inside.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/mesh.h"

namespace Engine {

struct VoxelizedMesh {
  std::vector<glm::vec3> outerPositions;  ///< cell centres, in the mesh's space
  std::vector<glm::vec2> outerUvs;        ///< one per outer block
  std::vector<int> outerSubMeshes;        ///< one per outer block
  std::vector<glm::vec3> centerPositions;
};

/// Cells beyond this many are refused (a cell size far too small for the mesh).
inline constexpr int MAX_VOXELIZER_CELLS = 64 * 64 * 64;

/// Blocks of `cellSize` edge cut from `mesh`, ordered by z, then y, then x; empty, with a warning,
/// when the mesh has no triangles, the size is not positive or the grid would pass MAX_VOXELIZER_CELLS.
VoxelizedMesh VoxelizeMesh(const Mesh& mesh, float cellSize);

}  // namespace Engine
