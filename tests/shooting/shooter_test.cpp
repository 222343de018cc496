// Firing: one projectile per barrel in row-major order with the barrel's power and colour, the range of
// the moment, muzzle effects; volleys driven by the shoot clip's event at the fire rate's pace; the ready
// trigger and its sound.

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "feedback/audio_clip_list.h"
#include "feedback/sfx_manager.h"
#include "shooting/revolver.h"
#include "tests/shooting/player_fixture.h"

namespace {

using Corvale::CorvaleShootSystem::Projectile;
using Corvale::CorvaleShootSystem::ProjectileMovementType;
using Shooting::Testing::PlayerTest;

// Adds muzzle effects to the built player and runs its first frame, so tests begin with shooters
// that are ready to fire.
class ShooterTest : public PlayerTest {
 protected:
  void SetUp() override {
    BuildPlayer();
    // Each shooter takes its muzzle effect from its gun's data on the first frame.
    muzzle = Engine::GameObject::CreateTemplate("Muzzle");
    for (Gun* gun : guns) gun->GetGunData()->fireParticle = muzzle;
    Frames(1);
  }

  Engine::GameObject* muzzle = nullptr;

  /// Makes the held gun 2 x 3 with powers 1, 10, 50 in row 0 and 2, 20, 60 in row 1.
  Gun& TwoByThree() {
    Gun& gun = *controller->GetCurrentGun();
    gun.SetBarrel(true, 2, false);
    gun.SetBarrel(false, 1, false);
    const std::vector<int> powers{1, 10, 50, 2, 20, 60};
    // Has to follow the two size changes, since the list holds one power for each of the six
    // barrels, row after row.
    gun.SetBarrelDamages(&powers);
    return gun;
  }
};

// Fires by a direct call and checks before another frame runs, so the shots still stand at their
// barrels and no volley of the shoot clip is mixed in.
TEST_F(ShooterTest, AVolleyFiresEveryBarrelRowByRowWithItsOwnPowerAndColour) {
  controller->SetState(GunState::Playing);
  Gun& gun = TwoByThree();
  projectileSO->fireParticleOffset = {0, 0.25f, 0.5f};
  // Speed and offset are set before the volley, because the shots and muzzle effects take them
  // when fired.
  projectileSO->projectileSpeed = 12;

  gun.GetShooter()->ShootProjectile();
  const std::vector<Projectile*> shots = LiveProjectiles();
  // Stops the test on a wrong count, as the loops below index shots by barrel. They rely on
  // LiveProjectiles returning the shots in firing order.
  ASSERT_EQ(shots.size(), 6u);
  size_t i = 0;
  for (const auto& row : gun.GetBarrelList()) {
    for (const auto& barrel : row) {
      SCOPED_TRACE(i);
      const Projectile& shot = *shots[i++];
      EXPECT_EQ(shot.GetDamage(), barrel->GetPower());
      EXPECT_EQ(shot.projectileMesh->GetDrawnColor(0), barrel->GetColor());
      EXPECT_NEAR(glm::length(shot.GetTransform()->GetPosition() - barrel->GetTransform()->GetPosition()), 0, 1e-5f);
      EXPECT_EQ(shot.GetTransform()->GetRotation(), glm::quat(1, 0, 0, 0));
      EXPECT_FLOAT_EQ(shot.GetRange(), INITIAL_RANGE);
      EXPECT_FLOAT_EQ(shot.GetSpeed(), 12);
      EXPECT_EQ(shot.MovementType(), ProjectileMovementType::Transform);

      // Each barrel carries its own muzzle effect at the offset.
      Engine::Transform* effect = barrel->GetTransform()->Find("Muzzle");
      ASSERT_NE(effect, nullptr);
      EXPECT_NEAR(
          glm::length(effect->GetPosition() - (barrel->GetTransform()->GetPosition() + glm::vec3(0, 0.25f, 0.5f))), 0,
          1e-5f);
    }
  }
  // The loop compares shots with their own barrels, so fixed colours are checked too: power 1 is
  // red, 20 at index 4 is green and 60 at index 5 is blue.
  EXPECT_EQ(shots[0]->projectileMesh->GetDrawnColor(0), RED);
  EXPECT_EQ(shots[4]->projectileMesh->GetDrawnColor(0), GREEN);
  EXPECT_EQ(shots[5]->projectileMesh->GetDrawnColor(0), BLUE);

  // Every shot flies straight down the road.
  std::vector<Engine::Ref<Projectile>> flying(shots.begin(), shots.end());
  std::vector<glm::vec3> firedAt;
  for (Projectile* shot : shots) firedAt.push_back(shot->GetTransform()->GetPosition());
  Frames(1);
  for (size_t s = 0; s < flying.size(); ++s) {
    ASSERT_TRUE(flying[s]) << "shot " << s;
    const glm::vec3 step = flying[s]->GetTransform()->GetPosition() - firedAt[s];
    // One frame at speed 12 is 0.2 units along z, with no drift sideways or up.
    EXPECT_NEAR(glm::length(step - glm::vec3(0, 0, 12.0f / 60.0f)), 0, 1e-4f) << "shot " << s;
  }
}

// The gate takes the range from 15 to 15 - 20 = -5, without stopping at zero. A shot keeps the
// range it was fired with, so the first volley flies on, while the second is already past -5 at
// distance 0.
TEST_F(ShooterTest, ANegativeRangeAfterAGateRemovesEveryLaterShotInItsFirstFrame) {
  controller->SetState(GunState::Playing);
  Gun& gun = TwoByThree();
  projectileSO->projectileSpeed = 20;
  gun.GetShooter()->ShootProjectile();
  shooting->UpgradeRangeByGateValue(-20);
  EXPECT_FLOAT_EQ(shooting->GetRange(), -5);
  const size_t before = LiveProjectiles().size();
  gun.GetShooter()->ShootProjectile();
  // The new shots do exist at first; the range check that removes them runs with the next frame.
  EXPECT_EQ(LiveProjectiles().size(), before + 6);
  Frames(1);
  EXPECT_EQ(LiveProjectiles().size(), before) << "only the shots fired before the gate fly on";
}

// Shots have speed 0 here and pile up, so live projectiles count the volleys fired so far. The
// held gun has one barrel, making one shot per volley.
TEST_F(ShooterTest, TheShootClipFiresAVolleyPerCycleAtTheFireRatesPace) {
  controller->SetState(GunState::Playing);
  // The gun's own clip fires; the shared layout's placeholder "A_Shoot" would not.
  auto* played =
      dynamic_cast<Engine::AnimatorOverrideController*>(GunAnimatorOf(*guns[0]).runtimeAnimatorController.Get());
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->GetOverride("A_Shoot"), guns[0]->GetGunData()->gunShootAnim.Get());
  Frames(60);
  // Fire rate 2 over a half-second clip: four cycles a second.
  const size_t firstSecond = LiveProjectiles().size();
  // The bounds allow for a volley falling just outside the counted second.
  EXPECT_GE(firstSecond, 3u);
  EXPECT_LE(firstSecond, 4u);

  shooting->UpgradeFireRateByGateValue(2);
  Frames(60);
  // The gate raises the rate from 2 to 4, so eight cycles are expected, give or take one. Shots of
  // the first second are still alive and are taken off.
  const size_t secondSecond = LiveProjectiles().size() - firstSecond;
  EXPECT_GE(secondSecond, 7u);
  EXPECT_LE(secondSecond, 9u);

  controller->SetState(GunState::Won);
  const size_t stopped = LiveProjectiles().size();
  Frames(60);
  EXPECT_EQ(LiveProjectiles().size(), stopped);
}

TEST_F(ShooterTest, TheReadyEventSetsTheTriggerAndPlaysTheFourthSound) {
  auto list = Engine::Asset::Make<AudioClipList>("sounds");
  std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  for (int i = 0; i < 4; ++i) {
    Engine::PcmSound tone;
    tone.samples.assign(100, 1000);
    // The list gets plain pointers, so clips must outlive its use. Growing the vector moves the
    // unique_ptrs but not the clips they own.
    clips.push_back(Engine::AudioClip::FromPcm(tone, "sound" + std::to_string(i)));
    list->allSounds.emplace_back("sound" + std::to_string(i), clips.back().get());
  }
  Engine::GameObject* object = Engine::GameObject::CreateDormant("SFXManager");
  auto* sounds = object->AddComponent<SFXManager>();
  sounds->audioClipSO = list.get();
  sounds->audioListenerTr = object->GetTransform();
  object->Wake();

  GunAnimationEventController& relay = *guns[0]->GetGunAnimationEventController();
  relay.PlayGunReadyAnim();
  const auto& records = Engine::AudioSystem::Current().Records();
  // The sound is recorded during the call itself, while the animator needs the frame below to act
  // on its trigger.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].clip, clips[3].get());
  Frames(1);
  EXPECT_TRUE(GunAnimatorOf(*guns[0]).IsInState("Ready"));
}

// Six bullets make a turn of 360 / 6 = 60 degrees per shot, so two shots end at 120. The second
// comes before the first turn has run, and must still add its full 60.
TEST_F(ShooterTest, ARevolverTurnsItsMagazineWithEveryShot) {
  Engine::AnimatorController& animator = GunAnimator();
  GunData& data = MakeGunData(1, 0, D, BarrelTemplate(*barrelData));
  auto* revolver = MakeGun<Revolver>(data, *barrelData, "Revolver", &animator);
  // This gun is not in guns, so BuildPlayer's loop did not give it the projectile asset.
  revolver->GetShooter()->projectileSO = projectileSO.get();
  revolver->bulletCount = 6;
  Engine::GameObject* magazine = Engine::GameObject::Create("Magazine", revolver->GetTransform());
  revolver->magazine = magazine->GetTransform();
  revolver->GetGunAnimationEventController()->Shoot();
  revolver->GetGunAnimationEventController()->Shoot();
  Frames(10);  // past the last 0.1 s turn
  EXPECT_NEAR(magazine->GetTransform()->GetLocalEulerAngles().z, 120, 1e-3f);
}

}  // namespace
