// The camera triggers of the shipped fast level, run through without steering: the view widens where
// the fast stretches begin and comes back to the play view between them, when the runner reaches each
// band and not before, although shots fly ahead through them all the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "camera/cam_transition_handler.h"
#include "camera/cam_transition_trigger.h"
#include "core/game_manager.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "runner/bouncer_back.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"
#include "tests/support/live_camera.h"

namespace {

using CorvalePackages::CameraTransition::CamTransitionHandler;
using CorvalePackages::CameraTransition::CamTransitionTrigger;

class CameraTriggersContentTest : public Corvale::Testing::FlowTest {};

TEST_F(CameraTriggersContentTest, TheFastLevelWidensTheViewAtEachFastStretchAndComesBackBetween) {
  ASSERT_TRUE(StartAt(9));
  Frames(3);
  std::vector<std::pair<float, std::string>> bands;  // where each trigger stands, and the view it asks for
  for (CamTransitionTrigger* trigger : Engine::FindObjectsOfType<CamTransitionTrigger>())
    bands.emplace_back(trigger->GetTransform()->GetPosition().z, trigger->camID);
  std::sort(bands.begin(), bands.end());
  ASSERT_GE(bands.size(), 2u) << "the fast level switches the view and back";
  // Nobody steers in this run, so the bouncers in the lane are taken away.
  for (BouncerBack* bouncer : Engine::FindObjectsOfType<BouncerBack>()) bouncer->GetGameObject()->SetActive(false);

  CamTransitionHandler* handler = CamTransitionHandler::I();
  auto expectedView = [&](float gunZ) {
    std::string id = "default";
    for (const auto& [z, camID] : bands)
      // The gun's collider reaches this far ahead of its middle.
      if (gunZ + 0.6f >= z) id = camID;
    return handler->GetVirtualCameraById(id);
  };
  Managers::GameManager::I()->CanPlayEnabled(true);
  GunController* gun = GunController::I();
  gun->SetState(GunState::Playing);
  const float lastBand = bands.back().first;
  int checked = 0;
  for (int frame = 0; frame < 30 * 90 && gun->GetTransform()->GetPosition().z < lastBand + 5; ++frame) {
    Frames(1, 1.0f / 30.0f);
    const float z = gun->GetTransform()->GetPosition().z;
    // A step either side of a band, the switch may fall in this frame or the next.
    bool nearBand = false;
    for (const auto& band : bands) nearBand = nearBand || std::abs(z - band.first) < 1.0f;
    if (nearBand) continue;
    ASSERT_EQ(Engine::Testing::LiveVirtualCamera(), expectedView(z)) << "at z " << z;
    ++checked;
  }
  EXPECT_GT(gun->GetTransform()->GetPosition().z, lastBand) << "the run reached the last band";
  EXPECT_GT(checked, 100);
}

}  // namespace
