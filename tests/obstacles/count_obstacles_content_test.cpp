// The shipped first level: the runner shoots down the first cube wall before reaching it, the wall's
// banknotes land on the road and its parts bring the gun their experience.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_manager.h"
#include "core/level_generator.h"
#include "economy/collectable_money.h"
#include "engine/core/world.h"
#include "obstacles/cube_obstacle.h"
#include "obstacles/enemy.h"
#include "tests/shooting/player_content_fixture.h"

namespace {

using CorvalePackages::HighScoreLevelEnding::CollectableMoney;

using CountObstaclesContentTest = Shooting::Testing::PlayerContentTest;

// Plays the shipped first level until the runner's own fire breaks the nearest cube wall, then
// follows the wall's money and parts. The expected health, part count, experience and money are
// read from the content before play starts, because the run changes the wall. Both waiting loops
// are bounded by a frame count, so a stalled run fails its checks instead of hanging.
TEST_F(CountObstaclesContentTest, TheRunnerShootsDownTheFirstCubeWallAndItsPartsBecomeExperience) {
  const std::vector<CubeObstacle*> cubes = Engine::FindObjectsOfType<CubeObstacle>();
  ASSERT_FALSE(cubes.empty());
  EXPECT_FALSE(Engine::FindObjectsOfType<Enemy>().empty()) << "the first level also has an enemy";
  // The run goes towards larger z, so the smallest z is the wall met first, whatever order the
  // search returns.
  CubeObstacle* first = *std::min_element(cubes.begin(), cubes.end(), [](CubeObstacle* a, CubeObstacle* b) {
    return a->GetTransform()->GetPosition().z < b->GetTransform()->GetPosition().z;
  });
  const int startHealth = first->GetHealth();
  ASSERT_GT(startHealth, 0);
  EXPECT_EQ(first->healthText->GetText(), std::to_string(startHealth));
  const int parts = first->cubeParts->GetChildCount();
  ASSERT_GT(parts, 0);
  ASSERT_TRUE(first->cubeObstacleData);
  const float partExp = first->cubeObstacleData->expValue;
  auto* money = first->collectableMoney->GetGameObject()->GetComponent<CollectableMoney>();
  ASSERT_NE(money, nullptr);
  EXPECT_FALSE(money->GetGameObject()->ActiveSelf());
  // The reference turns empty if the money is destroyed, so it can be tested after the break where
  // a bare pointer could not.
  const Engine::Ref<CollectableMoney> moneyRef = money;
  const int moneyAmount = money->moneyAmount;
  EXPECT_GT(moneyAmount, 0);

  Managers::GameManager::I()->CanPlayEnabled(true);
  controller->SetState(GunState::Playing);
  const float cubeZ = first->GetTransform()->GetPosition().z;
  const float expAtStart = controller->GetTotalExp();
  for (int frame = 0; frame < 900 && !first->IsDead(); ++frame) Frames(1);
  ASSERT_TRUE(first->IsDead()) << "still " << first->GetHealth() << " left on the wall at z " << cubeZ;
  EXPECT_LT(controller->GetTransform()->GetPosition().z, cubeZ) << "it broke before the runner got there";
  EXPECT_EQ(first->healthText->GetText(), "0");
  ASSERT_TRUE(moneyRef);
  EXPECT_TRUE(moneyRef->GetGameObject()->ActiveSelf()) << "the banknotes jumped out";
  EXPECT_EQ(moneyRef->GetTransform()->GetParent(), LevelGenerator::I()->levelParent.Get());
  EXPECT_EQ(moneyRef->moneyAmount, moneyAmount);

  for (int frame = 0; frame < 180 && first->cubeParts->GetChildCount() > 0; ++frame) Frames(1);
  // The extra frames let late or repeated experience show up, so the exact sum below also catches
  // a part that is counted twice.
  Frames(60);
  EXPECT_EQ(first->cubeParts->GetChildCount(), 0);
  EXPECT_FLOAT_EQ(controller->GetTotalExp() - expAtStart, partExp * static_cast<float>(parts));
}

}  // namespace
