// A whole run on the shipped first level: the gun runs down the road firing, crosses the finish (the
// camera moves to the level-end view), breaks the weaker hexes of the level-end road into the score and
// is stopped by the first hex it cannot break, which wins the level.

#include <gtest/gtest.h>

#include "app/game_startup.h"
#include "camera/cam_transition_handler.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/camera/virtual_camera.h"
#include "level_end/hex_obstacle.h"
#include "level_end/high_score_manager.h"
#include "level_end/level_end_road_generator.h"
#include "runner/bouncer_back.h"
#include "runner/movement_controller.h"
#include "runner/swerve_touch_controller.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"
#include "tests/support/live_camera.h"
#include "ui/ui_manager.h"

namespace {

using namespace CorvalePackages::HighScoreLevelEnding;
using CorvalePackages::CameraTransition::CamTransitionHandler;

class LevelEndContentTest : public Corvale::Testing::FlowTest {};

TEST_F(LevelEndContentTest, ARunEndsAtTheFirstHexItCannotBreakAndWinsTheLevel) {
  GameStartupOptions options;
  options.sceneMode = false;
  ASSERT_TRUE(GameStartup::Start(*world, options));
  Frames(3);
  auto* road = Engine::FindObjectOfType<LevelEndRoadGenerator>();
  ASSERT_NE(road, nullptr) << "the first level has a level-end road";
  ASSERT_EQ(road->GetGeneratedRoads().size(), 4u) << "one part per setting of the first level's road, none more yet";
  const float finishZ = road->GetTransform()->GetPosition().z;

  // Nobody steers in this run, so the bouncers in the lane (tested on their own) are taken away.
  for (BouncerBack* bouncer : Engine::FindObjectsOfType<BouncerBack>()) bouncer->GetGameObject()->SetActive(false);

  // The start tap's steps.
  Managers::GameManager::I()->CanPlayEnabled(true);
  GunController::I()->SetState(GunState::Playing);
  GunController* gun = GunController::I();
  Engine::VirtualCamera* levelEndCam = CamTransitionHandler::I()->GetVirtualCameraById("levelEndCam");
  ASSERT_NE(levelEndCam, nullptr);
  bool sawLevelEndCam = false;
  for (int frame = 0; frame < 60 * 30 && gun->currentState != GunState::Won; ++frame) {
    Frames(1, 1.0f / 30.0f);
    sawLevelEndCam = sawLevelEndCam || Engine::Testing::LiveVirtualCamera() == levelEndCam;
  }
  ASSERT_EQ(gun->currentState, GunState::Won)
      << "the run never met a hex it could not break; the gun stopped at z " << gun->GetTransform()->GetPosition().z
      << ", the level end starts at " << finishZ;
  EXPECT_GT(gun->GetTransform()->GetPosition().z, finishZ);
  EXPECT_TRUE(sawLevelEndCam) << "the finish line moves the camera to the level-end view";
  int broken = 0;
  for (HexObstacle* hex : Engine::FindObjectsOfType<HexObstacle>()) broken += hex->IsBroken() ? 1 : 0;
  EXPECT_GT(broken, 0) << "the gun broke some hexes on the way";

  // A new best completes at once, otherwise 1.5 s later.
  Frames(50, 1.0f / 30.0f);
  EXPECT_EQ(Managers::GameManager::I()->State, Managers::GameState::Finished);
  EXPECT_EQ(Managers::UIManager::I()->State, Managers::UIState::Won);
  EXPECT_GT(Corvale::SaveManager::SaveManager::LoadValue<int>(Keys::HIGH_SCORE, 1), 1)
      << "the first run with broken hexes is a new best";

  // The next level is set up in this same scene: the board of the last best goes with the last level.
  ASSERT_TRUE(HighScoreManager::I()->highScoreBoard);
  Engine::GameObject* board = HighScoreManager::I()->highScoreBoard->GetGameObject();
  ASSERT_TRUE(board->ActiveSelf()) << "the new best raised the board";
  Managers::GameManager::I()->IncreaseOrvekEvent();
  Managers::GameManager::I()->SetupStartLevel();
  Frames(2);
  EXPECT_FALSE(board->ActiveSelf());
}

// The finale's level-end road is closed: for a gun that broke every hex it ends at a wall, which wins the
// level as an unbroken hex would, and there the runner's finish detector stops the runner and its drags.
// On the way the finish line, tagged "Finish" as the wall is, must not stop it.
TEST_F(LevelEndContentTest, AClosedLevelEndRoadEndsAtItsWallWhereTheRunnersFinishDetectorStopsTheRunner) {
  ASSERT_TRUE(StartAt(10));
  Frames(3);
  auto* road = Engine::FindObjectOfType<LevelEndRoadGenerator>();
  ASSERT_NE(road, nullptr);
  ASSERT_FALSE(road->endlessLevelEndEnabled);
  const float finishZ = road->GetTransform()->GetPosition().z;
  Engine::GameObject* wall = nullptr;
  for (HexObstacle* hex : Engine::FindObjectsOfType<HexObstacle>()) {
    if (hex->GetGameObject()->CompareTag(Keys::TAG_FINISH)) {
      wall = hex->GetGameObject();
    } else {
      hex->GetGameObject()->SetActive(false);  // every hex broken
    }
  }
  ASSERT_NE(wall, nullptr) << "the closed road ends in a wall";
  const float wallZ = wall->GetTransform()->GetPosition().z;
  ASSERT_GT(wallZ, finishZ);

  auto* movement = Engine::FindObjectOfType<CorvalePackages::StraightRunnerStarterSetup::MovementController>();
  ASSERT_NE(movement, nullptr);
  movement->GetTransform()->SetPosition({0, 0, finishZ - 8});  // far enough to be a teleport, not a sweep
  log.Clear();
  Managers::GameManager::I()->CanPlayEnabled(true);
  GunController* gun = GunController::I();
  gun->SetState(GunState::Playing);
  float passedFinishAt = -1;
  for (int frame = 0; frame < 30 * 60 && gun->currentState != GunState::Won; ++frame) {
    Frames(1, 1.0f / 30.0f);
    if (passedFinishAt < 0 && gun->GetTransform()->GetPosition().z > finishZ + 1) passedFinishAt = frame;
  }
  EXPECT_GE(passedFinishAt, 0) << "the runner ran on past the finish line";
  ASSERT_EQ(gun->currentState, GunState::Won) << "the gun stopped at z " << gun->GetTransform()->GetPosition().z;
  EXPECT_NEAR(gun->GetTransform()->GetPosition().z, wallZ, 2.0f) << "it ran the whole closed road to the wall";
  EXPECT_TRUE(log.Contains("Player On Level Completed!")) << "the runner's finish detector met the wall";
  EXPECT_FALSE(movement->IsMovementEnabled());
  EXPECT_FALSE(CorvalePackages::StraightRunnerStarterSetup::SwerveTouchController::I()->IsTouchControlEnabled());
  Frames(50, 1.0f / 30.0f);
  EXPECT_EQ(Managers::GameManager::I()->State, Managers::GameState::Finished);
}

}  // namespace
