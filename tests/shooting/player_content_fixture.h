#pragma once
// The shipped gameplay content after the real start-up: the first level set up in the gameplay scene,
// the player's gun controller ready and idle.

#include "app/game_startup.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"

namespace Shooting::Testing {

class PlayerContentTest : public Corvale::Testing::FlowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GameStartup::Start(*world, {}));
    Frames(3);  // start-up, the gameplay scene, the level set up
    controller = GunController::I();
  }

  GunController* controller = nullptr;
};

}  // namespace Shooting::Testing
