#include "shooting/shooter.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shooting/gun.h"
#include "shooting/gun_controller.h"
#include "shooting/projectile.h"
#include "shooting/shooting_manager.h"

namespace Corvale::CorvaleShootSystem {

REFLECT_TYPE(Shooter) {
  type.Field("projectileMovementType", &Shooter::projectileMovementType)
      .Field("projectileSO", &Shooter::projectileSO)
      .Method("ShootProjectile", &Shooter::ShootProjectile);
}

namespace {
/// Spare clones made ready for a gun, so that a grown gun firing into a wall makes its shots and effects
/// without heap work: shots in flight at once (a 3 x 2 gun keeps about 40 in the air), and of each effect
/// they leave (the shipped levels show at most about half of these at once).
constexpr int SHOTS_READY = 48;
constexpr int EFFECTS_READY = 16;
}  // namespace

void Shooter::Start() {
  gun = GetComponent<Gun>();
  fireParticle = gun && gun->GetGunData() ? gun->GetGunData()->fireParticle : nullptr;
  shootingManager = ShootingManager::I();
}

void Shooter::ReadySpares() const {
  Engine::World& world = Engine::World::Current();
  const Gun* owner = GetComponent<Gun>();
  if (const GunData* data = owner ? owner->GetGunData() : nullptr; data && data->fireParticle)
    world.WarmSpares(*data->fireParticle, EFFECTS_READY);
  const Engine::GameObject* shot = projectileSO ? projectileSO->projectilePrefab.Get() : nullptr;
  if (!shot) return;
  world.WarmSpares(*shot, SHOTS_READY);
  if (const auto* projectile = shot->GetComponent<Projectile>()) {
    if (projectile->hitParticle) world.WarmSpares(*projectile->hitParticle, EFFECTS_READY);
    if (projectile->damageFeedback) world.WarmSpares(*projectile->damageFeedback, EFFECTS_READY);
  }
}

void Shooter::ShootProjectile() {
  Gun* held = GunController::I()->GetCurrentGun();
  if (!held) return;
  if (!projectileSO || !projectileSO->projectilePrefab) {
    Engine::Log::Warning("Shooter '{}': no projectileSO with a projectile template is set; nothing is fired",
                         GetGameObject()->GetName());
    return;
  }
  // Before the first frame (a volley fired by hand) the manager is not taken yet.
  ShootingManager* manager = shootingManager ? shootingManager.Get() : ShootingManager::I();
  manager->CountVolley();
  const glm::quat noRotation(1, 0, 0, 0);
  for (const auto& row : held->GetBarrelList()) {
    for (const auto& barrel : row) {
      if (!barrel) continue;
      const Engine::Color color = barrel->GetColor();
      Engine::Transform* barrelTransform = barrel->GetTransform();
      const glm::vec3 muzzle = barrelTransform->GetPosition();
      if (fireParticle) {
        Engine::GameObject* effect = Engine::Instantiate(*fireParticle, muzzle + projectileSO->fireParticleOffset,
                                                         fireParticle->GetTransform()->GetRotation());
        effect->GetTransform()->SetParent(barrelTransform, true);
      }
      Engine::GameObject* shot = Engine::Instantiate(*projectileSO->projectilePrefab, muzzle, noRotation);
      if (auto* projectile = shot->GetComponent<Projectile>()) {
        projectile->SetProjectileProperties(projectileMovementType, projectileSO->projectileSpeed, manager->GetRange(),
                                            barrel->GetPower(), glm::vec3(0, 0, 1), color);
      }
    }
  }
}

}  // namespace Corvale::CorvaleShootSystem
