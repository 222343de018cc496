#pragma once
// VoxelObstacleGenerator: builds a box-shaped voxel wall when it is created: width x height blocks per
// slice, depth slices along the road, standing on the object's local y = 0 and centred across. It
// colours the blocks by one pattern and, when asked, gives them kinds (and so health) by another.
//
// A wall whose size or patterns make no sense is not built: the warning names the wall, and the level
// goes on without it.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "obstacles/obstacle_type.h"
#include "obstacles/voxel_data.h"

class Voxel;

/// One depth slice of a generated wall: rows from the bottom, each row's blocks from the left.
struct VoxelContainerBase {
  std::vector<std::vector<Engine::Ref<Engine::GameObject>>> voxelContainer;
};

class VoxelObstacleGenerator : public Engine::Component {
 public:
  /// Sizes a wall may have on each axis; outside them it is not built.
  static constexpr int MIN_BLOCKS = 1, MAX_BLOCKS = 64;

  /// One block; carries a Voxel.
  Engine::Ref<Engine::GameObject> voxel;
  /// Each block's local scale.
  glm::vec3 voxelScale{1.0f};
  int width = 0;
  int height = 0;
  int depth = 0;
  ObstacleType paintType = ObstacleType::Layers;
  /// By pattern index; a short list repeats its last entry inwards.
  std::vector<Engine::Ref<Engine::Material>> materials;
  bool isVoxelDataSetEnabled = false;
  ObstacleType healthType = ObstacleType::Layers;
  /// Block kinds by pattern index; a short list repeats its last entry inwards.
  std::vector<Engine::Ref<VoxelData>> voxelDataList;

  const std::vector<VoxelContainerBase>& GetVoxelContainerList() const { return voxelContainerList; }
  /// The "Voxels" object holding the blocks; null until built.
  Engine::GameObject* GetVoxels() const { return voxels.Get(); }
  /// The block built at `slice`, `row` (from the bottom) and `column`; none outside the wall or once gone.
  Voxel* GetBlock(int slice, int row, int column) const;

  void Awake() override;

  REFLECTED(VoxelObstacleGenerator);

 private:
  bool IsBuildable() const;
  void Generate();
  void Paint(ObstacleType pattern, SetType setType);
  void SetVoxel(Engine::GameObject* block, int index, SetType setType);
  Engine::Material* GetVoxelMaterial(int index) const;
  VoxelData* GetVoxelData(int index) const;

  std::vector<VoxelContainerBase> voxelContainerList;
  /// The blocks' Voxels, slice by slice, row by row.
  std::vector<Engine::Ref<Voxel>> blocks;
  Engine::Ref<Engine::GameObject> voxels;
};
