// The shipped gameplay content with the real start-up: the player holds the first gun, the start tap's
// state change starts the volleys, shots fly and end, and the targets on the road take the damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/game_manager.h"
#include "app/game_startup.h"
#include "engine/animation/animator.h"
#include "shooting/gun_controller.h"
#include "shooting/projectile.h"
#include "shooting/projectile_multiplier.h"
#include "shooting/shooting_manager.h"
#include "obstacles/target.h"
#include "tests/shooting/player_content_fixture.h"

namespace {

using Corvale::CorvaleShootSystem::Projectile;

using ShootingContentTest = Shooting::Testing::PlayerContentTest;

TEST_F(ShootingContentTest, TheStartTapSetsOffVolleysThatFlyEndAndHitTheTargets) {
  ASSERT_NE(controller->GetCurrentGun(), nullptr);
  EXPECT_EQ(controller->GetCurrentGun()->GetGunLevel(), 1);
  EXPECT_EQ(controller->currentState, GunState::Idle);
  EXPECT_FLOAT_EQ(controller->GetComponent<Engine::CapsuleCollider>()->GetHeight(),
                  controller->GetCurrentGun()->GetGunData()->colliderHeight)
      << "the player's collider follows the held gun";
  const std::vector<Target*> targets = Engine::FindObjectsOfType<Target>();
  ASSERT_FALSE(targets.empty());
  ASSERT_FALSE(Engine::FindObjectsOfType<Corvale::CorvaleShootSystem::ProjectileMultiplier>().empty());

  // What the start panel's tap does.
  Managers::GameManager::I()->CanPlayEnabled(true);
  controller->SetState(GunState::Playing);
  const float range = ShootingManager::I()->GetRange();
  EXPECT_GT(range, 0);

  struct Flight {
    float firstZ = 0, lastZ = 0, range = 0;
    bool multiplied = false;
  };
  std::map<std::pair<uint32_t, uint32_t>, Flight> flights;
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    for (Projectile* shot : Engine::FindObjectsOfType<Projectile>()) {
      const float z = shot->GetTransform()->GetPosition().z;
      auto [at, isNew] = flights.try_emplace({shot->GetId().index, shot->GetId().generation});
      if (isNew) at->second = {z, z, shot->GetRange(), shot->IsMultiplied()};
      at->second.lastZ = z;
    }
  }

  // About two volleys a second from the one barrel, and the multiplier's copies.
  EXPECT_GT(flights.size(), 15u);
  EXPECT_LT(Engine::FindObjectsOfType<Projectile>().size(), flights.size() / 4)
      << "shots end at their range or at the first trigger";
  // Gates on the road may change the range during the run; each shot keeps the range it was fired with.
  int moved = 0, copiesFlown = 0, beyondRange = 0;
  for (const auto& [id, flight] : flights) {
    const float distance = flight.lastZ - flight.firstZ;
    moved += distance > 0.4f;
    copiesFlown += flight.multiplied && distance > 3;
    beyondRange += distance > flight.range + 1;
  }
  EXPECT_GT(moved, static_cast<int>(flights.size()) / 2);
  EXPECT_GT(copiesFlown, 2) << "the multiplier's copies fly on instead of ending on one another";
  EXPECT_EQ(beyondRange, 0) << "every shot ends within the range it was fired with";

  int damage = 0;
  for (Target* target : targets) damage += target->GetTotalDamage();
  EXPECT_GT(damage, 0);
  EXPECT_TRUE(log.Contains("I've been hit by 5 damage!"));
}

}  // namespace
