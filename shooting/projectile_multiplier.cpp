/*
 * Replaces a projectile entering the trigger with a fan of clones. Each clone starts at the shoot
 * point, is marked as multiplied and gets the original's movement type, speed, range and damage
 * with its own direction. The mark keeps clones from being split again by this or another
 * multiplier.
 */
#include "shooting/projectile_multiplier.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "shooting/projectile.h"

namespace Corvale::CorvaleShootSystem {

REFLECT_TYPE(ProjectileMultiplier) {
  type.Field("angle", &ProjectileMultiplier::angle)
      // Every projectile through the multiplier becomes this many; past a handful the volley floods the world.
      .Field("spreadCount", &ProjectileMultiplier::spreadCount)
      .Range(0, 100)
      .Field("shootPoint", &ProjectileMultiplier::shootPoint);
}

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

}  // namespace

void ProjectileMultiplier::OnTriggerEnter(Engine::Collider* other) {
  Engine::GameObject* entering = other->GetGameObject();
  auto* projectile = entering->GetComponent<Projectile>();
  if (!projectile || projectile->IsMultiplied()) return;

  // The shoot point matters only when there are copies to place; a count of 0 skips the loop and
  // the projectile is just removed.
  if (spreadCount > 0 && !shootPoint) {
    Engine::Log::Warning("ProjectileMultiplier '{}': no shootPoint is set; the projectile is not split",
                         GetGameObject()->GetName());
  } else {
    const glm::vec3 origin = spreadCount > 0 ? shootPoint->GetPosition() : glm::vec3(0.0f);
    const float n = static_cast<float>(spreadCount);
    for (int i = 0; i < spreadCount; ++i) {
      // Symmetric around straight ahead: three copies 15 degrees apart fly at -15, 0 and 15.
      const float theta = (angle * static_cast<float>(i) - angle * (n - 1) * 0.5f) * DEGREES_TO_RADIANS;
      // Sine and cosine give a unit vector in the ground plane, so slanted copies keep the full
      // speed. Four copies 10 degrees apart fly at -15, -5, 5 and 15.
      const glm::vec3 direction{std::sin(theta), 0, std::cos(theta)};
      // Cloned at the shoot point, so each copy measures its range from there, not from where the
      // original was fired.
      Engine::GameObject* copy = Engine::Instantiate(*entering, origin, glm::quat(1, 0, 0, 0));
      auto* split = copy->GetComponent<Projectile>();
      if (!split) continue;
      split->SetIsMultiplied(true);
      split->SetProjectileProperties(projectile->MovementType(), projectile->GetSpeed(), projectile->GetRange(),
                                     projectile->GetDamage(), direction, Engine::Color::White());
    }
  }
  // Comes after the loop, since the original is the template for the clones and the source of
  // their values.
  Engine::Destroy(entering);
}

}  // namespace Corvale::CorvaleShootSystem
