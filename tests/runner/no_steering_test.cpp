// Every shipped level played by a player who taps to start and never touches the screen again: the
// runner must reach the finish. An endless bouncer or a wall across the whole lane would trap such a
// player for ever, which no level may do.

#include <gtest/gtest.h>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/level_list.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "runner/road_generator.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"

namespace {

using CorvalePackages::StraightRunnerStarterSetup::RoadGenerator;

std::vector<int> ShippedLevelNumbers() {
  const size_t count = LevelList::Read(Engine::Content::DefaultAssetsDir()).templates.size();
  std::vector<int> numbers;
  for (size_t n = 1; n <= count; ++n) numbers.push_back(static_cast<int>(n));
  return numbers;
}

class NoSteeringTest : public Corvale::Testing::FlowTest, public testing::WithParamInterface<int> {};

TEST_P(NoSteeringTest, ARunnerWhoLetsGoReachesTheFinish) {
  ASSERT_TRUE(StartAt(GetParam()));
  Frames(3);
  auto* road = Engine::FindObjectOfType<RoadGenerator>();
  ASSERT_TRUE(road && road->endObjTr) << "the level has a road with a finish";
  const float finishZ = road->endObjTr->GetPosition().z;

  // The start tap's steps, then nothing.
  Managers::GameManager::I()->CanPlayEnabled(true);
  GunController* gun = GunController::I();
  gun->SetState(GunState::Playing);
  constexpr int MAX_FRAMES = 30 * 120;  // two minutes of game time, far beyond any level's length
  for (int frame = 0;
       frame < MAX_FRAMES && gun->GetTransform()->GetPosition().z <= finishZ && gun->currentState != GunState::Won;
       ++frame)
    Frames(1, 1.0f / 30.0f);
  EXPECT_TRUE(gun->GetTransform()->GetPosition().z > finishZ || gun->currentState == GunState::Won)
      << "level " << GetParam() << ": the runner stopped at z " << gun->GetTransform()->GetPosition().z
      << " of a road that finishes at " << finishZ;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, NoSteeringTest, testing::ValuesIn(ShippedLevelNumbers()),
                         [](const testing::TestParamInfo<int>& param) {
                           return "Level" + std::to_string(param.param);
                         });

}  // namespace
