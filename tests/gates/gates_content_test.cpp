// The shipped content with the real start-up: every level's gates load with their labels, and in the
// first level the runner shoots up the fire-rate gate ahead of it, passes it, and fires faster.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_manager.h"
#include "app/game_startup.h"
#include "engine/animation/animator.h"
#include "gates/incremental_gate.h"
#include "shooting/gun_animation_event_controller.h"
#include "shooting/gun_controller.h"
#include "shooting/shooting_manager.h"
#include "tests/shooting/player_content_fixture.h"

namespace {

using CorvalePackages::IncrementalGate::GateType;
using CorvalePackages::IncrementalGate::IncrementalGate;

using GatesContentTest = Shooting::Testing::PlayerContentTest;

TEST_F(GatesContentTest, TheRunnerShootsUpTheFireRateGateAheadAndPassingItSpeedsUpTheGun) {
  const std::vector<IncrementalGate*> gates = Engine::FindObjectsOfType<IncrementalGate>();
  ASSERT_FALSE(gates.empty());
  // The runner moves toward larger z, so the gate with the smallest z is the first it reaches.
  // Dereferencing the result is allowed only because the list was just asserted non-empty.
  IncrementalGate* first = *std::min_element(gates.begin(), gates.end(), [](IncrementalGate* a, IncrementalGate* b) {
    return a->GetTransform()->GetPosition().z < b->GetTransform()->GetPosition().z;
  });
  ASSERT_EQ(first->GetGateType(), GateType::FireRate);
  const int startValue = first->GetGateValue();
  EXPECT_EQ(first->gateValueText->GetText(), "+" + std::to_string(startValue));
  EXPECT_EQ(first->gateTitleText->GetText(), "FIRE RATE");
  for (IncrementalGate* gate : gates) {
    EXPECT_TRUE(gate->gateValueText) << gate->GetGameObject()->GetName() << " has no value label";
    EXPECT_TRUE(gate->rootObj) << gate->GetGameObject()->GetName() << " has nothing to remove";
  }

  Managers::GameManager::I()->CanPlayEnabled(true);
  controller->SetState(GunState::Playing);
  const float rateAtStart = ShootingManager::I()->GetFireRate();
  // The position and, below, the multiplier are copied now because the gate is destroyed when
  // passed, and both are needed afterwards.
  const float gateZ = first->GetTransform()->GetPosition().z;
  const Engine::Ref<IncrementalGate> gate(first);
  const float multiplier = first->fireRateMultiplier;

  int lastValue = startValue;
  // Ends when the Ref turns false or after 600 frames, so a runner that never arrives fails the
  // test instead of hanging it. The value is read before each frame, as the gate may be gone after
  // it; the last reading is therefore the value it had going into the frame that removed it.
  for (int frame = 0; frame < 600 && gate; ++frame) {
    lastValue = gate->GetGateValue();
    Frames(1);
  }
  ASSERT_FALSE(gate) << "the runner never passed the gate at z " << gateZ;
  // One unit of slack, since the player's trigger can touch the gate before its own position
  // reaches the gate's.
  EXPECT_GT(controller->GetTransform()->GetPosition().z, gateZ - 1);
  EXPECT_GT(lastValue, startValue) << "shots raised the gate's value before it was reached";
  // The gain is the gate's multiplier times its final value, added to the rate the runner started
  // with, not to a fixed constant.
  const float rate = rateAtStart + multiplier * static_cast<float>(lastValue);
  EXPECT_FLOAT_EQ(ShootingManager::I()->GetFireRate(), rate);
  Engine::Animator* animator = controller->GetCurrentGun()->GetGunAnimationEventController()->gunAC.Get();
  ASSERT_NE(animator, nullptr);
  EXPECT_FLOAT_EQ(animator->GetFloat("fireRate"), rate) << "the gun's animation runs at the new rate";
}

}  // namespace
