#pragma once
// ProjectileMultiplier: a road object whose trigger splits an entering projectile into a fan of copies.

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Corvale::CorvaleShootSystem {

class ProjectileMultiplier : public Engine::Component {
 public:
  /// Degrees between neighbouring copies.
  float angle = 0;
  int spreadCount = 0;
  /// Where the copies are created; keep it outside the trigger, or the copies end in it at once.
  Engine::Ref<Engine::Transform> shootPoint;

  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(ProjectileMultiplier);
};

}  // namespace Corvale::CorvaleShootSystem
