#pragma once
// ProjectileSO: what a gun fires: the projectile template, its speed and where the muzzle effect sits.

#include <glm/vec3.hpp>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"

namespace Corvale::CorvaleShootSystem {

class ProjectileSO : public Engine::Asset {
 public:
  /// Carries a Projectile.
  Engine::Ref<Engine::GameObject> projectilePrefab;
  /// World units per second (Transform movement) or impulse size (Rigidbody movement).
  float projectileSpeed = 0;
  /// Kept for the designer; damage comes from the firing barrel's power.
  int power = 0;
  /// World offset from a barrel's position to its muzzle effect.
  glm::vec3 fireParticleOffset{0.0f};

  REFLECTED(ProjectileSO);
};

}  // namespace Corvale::CorvaleShootSystem
