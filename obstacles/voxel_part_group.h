#pragma once
// VoxelPartGroup: a model made of voxel blocks, cut from a mesh. Every outer block shows its spot of
// the model's texture on one shared block mesh (rebuilt here from `voxelMesh`), so all blocks of one
// material draw as one batch; filler blocks inside are plain and cannot be shot.
//
// The block layout is either written into the content (voxelPosition, uvs, submesh, centerVoxelPosition)
// or cut when the group is created from `sourceMesh` in cells of `sourceVoxelSize`. Blocks that do not
// exist yet are made from `voxelTemplate` (a complete block: body, collider, label, conveyor element and
// Voxel) or, without one, from a bare mesh and a Voxel.
//
// VoxelPart is the per-block piece: it shows the shared mesh with the block's texture coordinate.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

enum class UVConversion : int32_t { None = 0, SourceMesh = 1, VoxelMesh = 2 };

class VoxelPart : public Engine::Component {
 public:
  /// Shows `mesh` (shared, never copied) with every texture coordinate drawn as `uv`.
  void UpdateVoxel(Engine::Mesh* mesh, glm::vec2 uv);

  REFLECTED(VoxelPart);
};

class VoxelPartGroup : public Engine::Component {
 public:
  Engine::Ref<Engine::Mesh> voxelMesh;
  /// By sub-mesh of the source model.
  std::vector<Engine::Ref<Engine::Material>> voxelMaterials;
  Engine::Ref<Engine::Material> centerMaterial;
  UVConversion uvType = UVConversion::SourceMesh;
  glm::vec3 voxelScale{1.0f};
  /// Euler degrees.
  glm::vec3 voxelRotation{0.0f};
  float ratio = 1;
  std::vector<Engine::Ref<VoxelPart>> voxels;
  std::vector<glm::vec3> voxelPosition;
  std::vector<glm::vec2> uvs;
  std::vector<int> submesh;
  std::vector<Engine::Ref<Engine::GameObject>> centerVoxels;
  std::vector<glm::vec3> centerVoxelPosition;
  /// The model to cut when no layout is given; its blocks are `sourceVoxelSize` apart.
  Engine::Ref<Engine::Mesh> sourceMesh;
  float sourceVoxelSize = 0.25f;
  Engine::Ref<Engine::GameObject> voxelTemplate;

  void RebuildVoxels();
  void ResetVoxels();
  void CreateVoxel(int i);
  void CreateCenterVoxel(int i);
  /// The rebuilt block mesh every block shares.
  Engine::Mesh* GetBlockMesh() const { return m_mesh.get(); }

  void Awake() override;
  void Start() override;

  REFLECTED(VoxelPartGroup);

 private:
  void UpdateVoxel();
  void CutSourceMesh();
  Engine::Material* MaterialOf(int i) const;

  std::unique_ptr<Engine::Mesh> m_mesh;
};
