#pragma once
// Enemy: a count obstacle shaped as an animated figure, often walking a patrol path. Hits make it bleed
// and flinch; at death its path stops, it plays its death animation, takes its death colour, and it goes
// (with its parent, which holds the path) 5 s later.

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "gates/patrol_object.h"
#include "obstacles/count_obstacle_base.h"

class Enemy : public CountObstacleBase {
 public:
  /// Uses the bool "isWalking" and the trigger "Death".
  Engine::Ref<Engine::Animator> enemyAC;
  /// The body that flinches on hits.
  Engine::Ref<Engine::Transform> enemyMeshTr;
  /// Where the blood effect appears, turned like it.
  Engine::Ref<Engine::Transform> bloodParticleTarget;
  /// Its own material copy is tinted at death, so that other enemies keep their colour.
  Engine::Ref<Engine::SkinnedMeshRenderer> enemyMesh;
  Engine::Color deathColor = Engine::Color::Black();

  void SetInitials() override;
  void TakeDamage(int damageAmount) override;
  void Death(float delay) override;

  REFLECTED(Enemy);

 private:
  static constexpr float FLINCH_SECONDS = 1;
  static constexpr float DEATH_TINT_SECONDS = 0.1f;
  static constexpr float REMOVE_AFTER_DEATH_SECONDS = 5;

  /// The body's rest scale, taken on set-up.
  glm::vec3 initialScale{1, 1, 1};
  /// The path mover on the same object, taken on set-up; required.
  Engine::Ref<CorvalePackages::IncrementalGate::PatrolObject> patrolObject;

  void TakeDamageAnim();
};
