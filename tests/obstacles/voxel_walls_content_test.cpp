// The voxel walls of the shipped levels are where the gun gathers most of its experience, which it gets
// only from blocks that ride the belt into a machine. A wall placed without a belt beside it, or with
// the belt's machine before the wall, looks right and pays nothing: every shipped wall's blocks, from
// both edges and the middle, must reach a machine and give their kind's experience.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "core/level_list.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "obstacles/voxel.h"
#include "obstacles/voxel_data.h"
#include "obstacles/voxel_obstacle_generator.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"

namespace {

std::vector<int> ShippedLevelNumbers() {
  const size_t count = LevelList::Read(Engine::Content::DefaultAssetsDir()).templates.size();
  std::vector<int> numbers;
  for (size_t n = 1; n <= count; ++n) numbers.push_back(static_cast<int>(n));
  return numbers;
}

/// The bottom blocks of the wall's front slice at its left edge, its middle and its right edge.
std::vector<Voxel*> BottomBlocksAcross(const VoxelObstacleGenerator& wall) {
  std::vector<Voxel*> row;
  for (Voxel* block : wall.GetGameObject()->GetComponentsInChildren<Voxel>())
    if (block->GetTransform()->GetLocalPosition().y < 0.5f * block->GetTransform()->GetLocalScale().y + 0.01f &&
        block->GetTransform()->GetLocalPosition().z < 0.01f)
      row.push_back(block);
  std::sort(row.begin(), row.end(), [](Voxel* a, Voxel* b) {
    return a->GetTransform()->GetLocalPosition().x < b->GetTransform()->GetLocalPosition().x;
  });
  if (row.size() < 3) return row;
  return {row.front(), row[row.size() / 2], row.back()};
}

class VoxelWallsContentTest : public Corvale::Testing::FlowTest, public testing::WithParamInterface<int> {};

TEST_P(VoxelWallsContentTest, EveryWallsShotOutBlocksRideTheBeltIntoAMachine) {
  ASSERT_TRUE(StartAt(GetParam()));
  Frames(3);
  const std::vector<VoxelObstacleGenerator*> walls = Engine::FindObjectsOfType<VoxelObstacleGenerator>();
  if (walls.empty()) GTEST_SKIP() << "level " << GetParam() << " has no voxel wall";

  for (VoxelObstacleGenerator* wall : walls) {
    const std::vector<Voxel*> blocks = BottomBlocksAcross(*wall);
    ASSERT_FALSE(blocks.empty()) << wall->GetGameObject()->GetName() << " was built";
    for (Voxel* block : blocks) {
      const float x = block->GetTransform()->GetPosition().x;
      const float expected = block->voxelData ? block->voxelData->expValue : 0.0f;
      const Engine::Ref<Engine::GameObject> ref = block->GetGameObject();
      const float before = GunController::I()->GetTotalExp();
      block->TakeDamage(1000000);
      // The delay before the jump, the jump and the ride of a belt's length at belt speed.
      for (int frame = 0; frame < 30 * 20 && ref; ++frame) Frames(1, 1.0f / 30.0f);
      EXPECT_EQ(ref, nullptr) << "level " << GetParam() << ", " << wall->GetGameObject()->GetName()
                              << ": the block at x " << x << " never reached a machine";
      EXPECT_FLOAT_EQ(GunController::I()->GetTotalExp() - before, expected)
          << "level " << GetParam() << ", " << wall->GetGameObject()->GetName() << ": the block at x " << x;
    }
  }
}

// The first shipped level with a voxel wall: breaking its walls grows the gun within the run, as every
// block that rides the belt into a machine pays its experience.
TEST_F(VoxelWallsContentTest, BreakingTheFirstWallsLevelGrowsTheGun) {
  GameStartupOptions options;
  options.sceneMode = false;
  ASSERT_TRUE(GameStartup::Start(*world, options));
  std::vector<VoxelObstacleGenerator*> walls;
  int level = 0;
  for (int number : ShippedLevelNumbers()) {
    ASSERT_TRUE(GameStartup::StartAtLevel(*world, number, false));
    Frames(3);
    walls = Engine::FindObjectsOfType<VoxelObstacleGenerator>();
    level = number;
    if (!walls.empty()) break;
  }
  ASSERT_FALSE(walls.empty()) << "no shipped level has a voxel wall";
  GunController* gun = GunController::I();
  ASSERT_EQ(gun->GetGunLevel(), 1);

  std::vector<Engine::Ref<Voxel>> blocks;
  for (VoxelObstacleGenerator* wall : walls)
    for (Voxel* block : wall->GetGameObject()->GetComponentsInChildren<Voxel>()) blocks.emplace_back(block);
  for (const Engine::Ref<Voxel>& block : blocks)
    if (block && !block->IsCollectEnabled()) block->TakeDamage(1000000);
  for (int frame = 0; frame < 30 * 20 && gun->GetGunLevel() < 2; ++frame) Frames(1, 1.0f / 30.0f);
  EXPECT_GT(gun->GetTotalExp(), 0.0f) << "the blocks reached a machine";
  EXPECT_GE(gun->GetGunLevel(), 2) << "level " << level << " holds " << blocks.size() << " blocks; experience "
                                   << gun->GetTotalExp();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, VoxelWallsContentTest, testing::ValuesIn(ShippedLevelNumbers()),
                         [](const testing::TestParamInfo<int>& param) {
                           return "Level" + std::to_string(param.param);
                         });

}  // namespace
