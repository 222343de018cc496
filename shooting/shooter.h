#pragma once
// Shooter: fires one projectile from every barrel of the held gun's grid per volley.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "shooting/projectile_movement_type.h"
#include "shooting/projectile_so.h"

class Gun;
class ShootingManager;

namespace Corvale::CorvaleShootSystem {

class Shooter : public Engine::Component {
 public:
  ProjectileMovementType projectileMovementType = ProjectileMovementType::Transform;
  Engine::Ref<ProjectileSO> projectileSO;

  /// One volley: a projectile from every barrel of the held gun, row 0 first, left to right.
  void ShootProjectile();
  ProjectileSO* GetProjectile() const { return projectileSO.Get(); }

  void Start() override;
  /// Has spare clones made of this gun's shots and the effects they leave (asked for once, when the
  /// guns are set up, so that no gun taken in play tops them up in the middle of it).
  void ReadySpares() const;

  REFLECTED(Shooter);

 private:
  /// Muzzle effect; taken on the first frame from the gun's data.
  Engine::Ref<Engine::GameObject> fireParticle;
  /// Source of the range; taken on the first frame.
  Engine::Ref<ShootingManager> shootingManager;
  /// The gun on the same object; taken on the first frame.
  Engine::Ref<Gun> gun;
};

}  // namespace Corvale::CorvaleShootSystem
