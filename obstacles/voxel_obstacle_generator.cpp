/*
 * Builds a grid of blocks from a template when the object wakes, then paints materials and, if
 * enabled, block kinds over it by pattern. Awake checks the settings first and destroys the whole
 * object when they cannot be built. Generate records the blocks twice: in nested containers that
 * Paint walks, and in a flat list that GetBlock indexes. It has to run before Paint, which indexes
 * rows without checking them. Once the wall stands, its blocks call GetBlock to find their
 * neighbours above and below.
 */
#include "obstacles/voxel_obstacle_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "obstacles/voxel.h"

REFLECT_ENUM(ObstacleType,
             {{"Layers", ObstacleType::Layers}, {"Rows", ObstacleType::Rows}, {"Columns", ObstacleType::Columns}});
REFLECT_ENUM(SetType, {{"Color", SetType::Color}, {"Health", SetType::Health}});

REFLECT_TYPE(VoxelObstacleGenerator) {
  type.Field("voxel", &VoxelObstacleGenerator::voxel)
      .Field("voxelScale", &VoxelObstacleGenerator::voxelScale)
      .Field("width", &VoxelObstacleGenerator::width)
      .Range(VoxelObstacleGenerator::MIN_BLOCKS, VoxelObstacleGenerator::MAX_BLOCKS)
      .Field("height", &VoxelObstacleGenerator::height)
      .Range(VoxelObstacleGenerator::MIN_BLOCKS, VoxelObstacleGenerator::MAX_BLOCKS)
      .Field("depth", &VoxelObstacleGenerator::depth)
      .Range(VoxelObstacleGenerator::MIN_BLOCKS, VoxelObstacleGenerator::MAX_BLOCKS)
      .Field("paintType", &VoxelObstacleGenerator::paintType)
      .Field("materials", &VoxelObstacleGenerator::materials)
      .Field("isVoxelDataSetEnabled", &VoxelObstacleGenerator::isVoxelDataSetEnabled)
      .Field("healthType", &VoxelObstacleGenerator::healthType)
      .Field("voxelDataList", &VoxelObstacleGenerator::voxelDataList);
}

namespace {

constexpr float SLICE_GAP = 0.1f;
// Keeps neighbouring blocks of a row from touching, so that each settles down its own column.
constexpr float COLUMN_GAP = 0.0001f;

// Guards against an enum value outside the three patterns; the switch in Paint has no default, so
// such a value would leave the wall unpainted without a word.
bool KnownPattern(ObstacleType pattern) {
  return pattern == ObstacleType::Layers || pattern == ObstacleType::Rows || pattern == ObstacleType::Columns;
}

}  // namespace

// Stops at the first problem, logs it and returns false. Generate and Paint rely on these checks
// and do not repeat them.
bool VoxelObstacleGenerator::IsBuildable() const {
  const std::string& name = GetGameObject()->GetName();
  for (const auto& [axis, value] : {std::pair{"width", width}, {"height", height}, {"depth", depth}})
    if (value < MIN_BLOCKS || value > MAX_BLOCKS) {
      Engine::Log::Warning("voxel wall '{}': {} {} is outside {} to {}; the wall is left out", name, axis, value,
                           MIN_BLOCKS, MAX_BLOCKS);
      return false;
    }
  // Written as a negated "all above 0" so that a NaN scale is refused too, since comparisons with
  // NaN are false.
  if (!(voxelScale.x > 0 && voxelScale.y > 0 && voxelScale.z > 0)) {
    Engine::Log::Warning("voxel wall '{}': the block scale must be above 0 on every axis; the wall is left out", name);
    return false;
  }
  // The health pattern matters only when block kinds are in use, so a bad one is ignored
  // otherwise.
  if (!KnownPattern(paintType) || (isVoxelDataSetEnabled && !KnownPattern(healthType))) {
    Engine::Log::Warning("voxel wall '{}': unknown pattern {}; the wall is left out", name,
                         static_cast<int>(KnownPattern(paintType) ? healthType : paintType));
    return false;
  }
  // Generate uses the Voxel of each clone without a null check, so the template must carry one.
  if (!voxel || !voxel->GetComponent<Voxel>()) {
    Engine::Log::Warning("voxel wall '{}': its block template is missing or has no Voxel; the wall is left out", name);
    return false;
  }
  return true;
}

void VoxelObstacleGenerator::Awake() {
  if (auto* preview = GetComponent<Engine::MeshRenderer>()) preview->SetEnabled(false);
  // GetBlock computes positions in the flat list from 0, so it has to start empty.
  voxelContainerList.clear();
  blocks.clear();
  Engine::Transform* self = GetTransform();
  if (self->GetChildCount() > 0) Engine::Destroy(self->GetChild(0)->GetGameObject());
  if (!IsBuildable()) {
    Engine::Destroy(GetGameObject());
    return;
  }
  const std::string& name = GetGameObject()->GetName();
  if (materials.empty()) Engine::Log::Warning("voxel wall '{}': no materials; its blocks keep their own", name);
  if (isVoxelDataSetEnabled && voxelDataList.empty())
    Engine::Log::Warning("voxel wall '{}': no block kinds; its blocks fall at the first hit", name);
  Generate();
  Paint(paintType, SetType::Color);
  if (isVoxelDataSetEnabled) Paint(healthType, SetType::Health);
}

// The nesting order of slice, row, column fixes the order of the flat list; GetBlock's formula
// must change with it.
void VoxelObstacleGenerator::Generate() {
  Engine::GameObject* holder = Engine::GameObject::Create("Voxels", GetTransform());
  holder->GetTransform()->SetLocalPosition({0, 0, 0});
  voxels = holder;
  for (int s = 0; s < depth; ++s) {
    VoxelContainerBase& slice = voxelContainerList.emplace_back();
    const float z = static_cast<float>(s) * (voxelScale.z + SLICE_GAP);
    for (int r = 0; r < height; ++r) {
      auto& row = slice.voxelContainer.emplace_back();
      // Half a block up, so that row 0 stands on the wall's origin: with a height scale of 2, the
      // rows are centred at 1, 3, 5.
      const float y = voxelScale.y * 0.5f + static_cast<float>(r) * voxelScale.y;
      for (int c = 0; c < width; ++c) {
        // Centres the row on the origin, apart from the tiny gaps: width 3 at scale 1 gives -1,
        // 0.0001 and 1.0001.
        const float x =
            -static_cast<float>(width - 1) * voxelScale.x / 2 + static_cast<float>(c) * (voxelScale.x + COLUMN_GAP);
        Engine::GameObject* block = Engine::World::Current().Instantiate(*voxel, holder->GetTransform());
        block->GetTransform()->SetLocalPosition({x, y, z});
        block->GetTransform()->SetLocalScale(voxelScale);
        row.push_back(block);
        Voxel* placed = block->GetComponent<Voxel>();
        // With its grid place known, a block finds what it rests on and what it frees through
        // GetBlock instead of casting rays.
        placed->SetWallPlace(this, s, r, c);
        blocks.emplace_back(placed);
      }
    }
  }
}

// Returns null outside the grid. A block already shot out can still be returned, so callers check
// IsCollectEnabled's flag themselves.
Voxel* VoxelObstacleGenerator::GetBlock(int slice, int row, int column) const {
  // Each index is checked on its own, because a column equal to width would otherwise land on
  // column 0 of the next row.
  if (slice < 0 || slice >= depth || row < 0 || row >= height || column < 0 || column >= width) return nullptr;
  // With height 3 and width 4, slice 1, row 2, column 3 gives (1 * 3 + 2) * 4 + 3 = 23.
  const size_t at = (static_cast<size_t>(slice) * static_cast<size_t>(height) + static_cast<size_t>(row)) *
                        static_cast<size_t>(width) +
                    static_cast<size_t>(column);
  return at < blocks.size() ? blocks[at].Get() : nullptr;
}

// Paints every slice alike, passing SetVoxel the block's row, column or ring number as the index.
void VoxelObstacleGenerator::Paint(ObstacleType pattern, SetType setType) {
  for (VoxelContainerBase& slice : voxelContainerList) {
    auto& rows = slice.voxelContainer;
    switch (pattern) {
      case ObstacleType::Rows:
        for (int r = 0; r < height; ++r)
          for (auto& block : rows[static_cast<size_t>(r)]) SetVoxel(block.Get(), r, setType);
        break;
      case ObstacleType::Columns:
        for (auto& row : rows)
          for (int c = 0; c < width; ++c) SetVoxel(row[static_cast<size_t>(c)].Get(), c, setType);
        break;
      case ObstacleType::Layers: {
        // Number of concentric rings, rounded up so that an odd middle counts: 5 wide by 3 high
        // gives 2 rings, the inner one being columns 1 to 3 of row 1.
        const int layers = static_cast<int>(std::ceil(std::min(width, height) * 0.5));
        for (int j = 0; j < layers; ++j) {
          const int top = height - 1 - j, right = width - 1 - j;
          for (int c = j; c <= right; ++c) {
            SetVoxel(rows[static_cast<size_t>(j)][static_cast<size_t>(c)].Get(), j, setType);
            // In the middle row of an odd height both edges are the same row, which is painted
            // once.
            if (top != j) SetVoxel(rows[static_cast<size_t>(top)][static_cast<size_t>(c)].Get(), j, setType);
          }
          // The corners were painted with the horizontal edges, so the sides run strictly between
          // them.
          for (int r = j + 1; r < top; ++r) {
            SetVoxel(rows[static_cast<size_t>(r)][static_cast<size_t>(j)].Get(), j, setType);
            if (right != j) SetVoxel(rows[static_cast<size_t>(r)][static_cast<size_t>(right)].Get(), j, setType);
          }
        }
        break;
      }
    }
  }
}

void VoxelObstacleGenerator::SetVoxel(Engine::GameObject* block, int index, SetType setType) {
  Voxel* voxelBlock = block ? block->GetComponent<Voxel>() : nullptr;
  if (!voxelBlock) return;
  if (setType == SetType::Color) {
    // A null material entry leaves the block the material it was cloned with.
    if (Engine::Material* material = GetVoxelMaterial(index)) voxelBlock->SetVoxelMaterial(material);
    return;
  }
  if (!isVoxelDataSetEnabled) return;
  VoxelData* kind = GetVoxelData(index);
  if (!kind) return;
  voxelBlock->HealthTextEnabled(true);
  // The kind must be set before the health, which is read from it, and the health before the label
  // that prints it.
  voxelBlock->SetVoxelData(kind);
  voxelBlock->SetVoxelHealth();
  voxelBlock->SetHealthText(false);
}

// Indices past the end take the last material: with 3 materials, rows 2, 3 and 4 all get the
// third.
Engine::Material* VoxelObstacleGenerator::GetVoxelMaterial(int index) const {
  if (materials.empty()) return nullptr;
  return materials[static_cast<size_t>(std::min(index, static_cast<int>(materials.size()) - 1))].Get();
}

// Clamps like GetVoxelMaterial. On null, SetVoxel leaves the block's health alone, and
// Voxel::Start later fills in the group's kind if the block has none.
VoxelData* VoxelObstacleGenerator::GetVoxelData(int index) const {
  if (voxelDataList.empty()) return nullptr;
  return voxelDataList[static_cast<size_t>(std::min(index, static_cast<int>(voxelDataList.size()) - 1))].Get();
}
