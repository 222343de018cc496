#pragma once
// CountObstacleBase: an obstacle on the road with a health number over it. Every hit lowers the number by
// the hit's damage; at zero the obstacle dies once: its collider goes off, the label shrinks away and the
// money hidden inside (if any) jumps out onto the road. Cubes and enemies refine the hit and the death.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "shooting/i_shootable.h"

class CountObstacleBase : public Engine::Component, public Corvale::CorvaleShootSystem::IShootable {
 public:
  /// Raised once per obstacle, when its count reaches zero (the run report counts them).
  static inline Engine::WorldEvent<> onObstacleBroken;

  /// Never below 0.
  int health = 0;
  /// What projectiles hit; switched off at death.
  Engine::Ref<Engine::Collider> obstacleCollider;
  /// A money pickup hidden inside until the obstacle dies; optional.
  Engine::Ref<Engine::Transform> collectableMoney;
  /// Where on the road the money lands.
  Engine::Ref<Engine::Transform> collectableMoneyTarget;
  Engine::Ref<Engine::GameObject> healthCanvas;
  Engine::Ref<Engine::TextMesh> healthText;
  /// Kept for bouncing rules; nothing reads it yet.
  int currentBounceCount = 0;

  virtual void SetInitials();
  void TakeDamage(int damageAmount) override;
  /// Switches the collider off at once and shrinks the health label after `delay` seconds.
  virtual void Death(float delay);

  int GetHealth() const { return health; }
  bool IsDead() const { return isDead; }

  void Start() override;

  REFLECTED(CountObstacleBase);

 protected:
  static constexpr float HEALTH_CANVAS_SHRINK_SECONDS = 0.25f;

 private:
  static constexpr float MONEY_JUMP_HEIGHT = 3;
  static constexpr float MONEY_JUMP_SECONDS = 0.25f;

  void SpawnCollectableMoney();
  void SetHealthText();

  /// Two shots can land in the same step before the collider is off; only the first at zero kills.
  bool isDead = false;
};
