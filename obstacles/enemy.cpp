/*
 * Adds figure animation, blood and a tinted death to the counting base. SetInitials records the
 * rest scale and finds the path mover, and later steps rely on both: the flinch returns to that
 * scale, and Death stops that mover. TakeDamage runs the base first, so on the killing hit Death
 * has already been called when the blood, flinch and haptic follow.
 */
#include "obstacles/enemy.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "feedback/haptic_manager.h"
#include "feedback/vfx_manager.h"

using CorvalePackages::IncrementalGate::PatrolObject;

REFLECT_TYPE(Enemy) {
  type.Base<CountObstacleBase>()
      .Field("enemyAC", &Enemy::enemyAC)
      .Field("enemyMeshTr", &Enemy::enemyMeshTr)
      .Field("bloodParticleTarget", &Enemy::bloodParticleTarget)
      .Field("enemyMesh", &Enemy::enemyMesh)
      .Field("deathColor", &Enemy::deathColor);
}

namespace {

constexpr const char* BLOOD_VFX = "EnemyBlood";
constexpr const char* HIT_HAPTIC = "Hit";
constexpr const char* WALKING_PARAMETER = "isWalking";
constexpr const char* DEATH_TRIGGER = "Death";

}  // namespace

void Enemy::SetInitials() {
  CountObstacleBase::SetInitials();
  if (enemyMeshTr) initialScale = enemyMeshTr->GetLocalScale();
  patrolObject = GetComponent<PatrolObject>();
  if (!patrolObject) {
    Engine::Log::Warning("{}: Enemy: no PatrolObject on the same object; it stands still", GetGameObject()->GetName());
    return;
  }
  if (patrolObject->IsMovementEnabled() && enemyAC) enemyAC->SetBool(WALKING_PARAMETER, true);
}

void Enemy::TakeDamage(int damageAmount) {
  CountObstacleBase::TakeDamage(damageAmount);
  VFXManager::I()->CreateVfxOnTransform(BLOOD_VFX, bloodParticleTarget.Get(), true);
  TakeDamageAnim();
  HapticManager::I()->Haptic(HIT_HAPTIC);
}

void Enemy::TakeDamageAnim() {
  if (!enemyMeshTr) return;
  // Restoring the rest scale first keeps a flinch interrupted by the next hit from leaving its
  // scale behind as the new starting point.
  enemyMeshTr->SetLocalScale(initialScale);
  Engine::Tweens::Kill(enemyMeshTr);
  // The callback captures copies rather than `this`, so it needs no living Enemy, only the body
  // reference that it tests.
  const Engine::Ref<Engine::Transform> body = enemyMeshTr;
  const glm::vec3 rest = initialScale;
  Engine::Tweens::PunchScale(enemyMeshTr, initialScale * 0.1f, FLINCH_SECONDS, {.vibrato = 1, .elasticity = 1})
      .SetEase(Engine::Ease::Linear)
      .OnComplete([body, rest] {
        if (body) body->SetLocalScale(rest);
      });
}

void Enemy::Death(float delay) {
  // The base TakeDamage passes 1, so the label starts to shrink after 1 s and is gone at 1.25 s,
  // ahead of the removal at 5 s.
  CountObstacleBase::Death(delay);
  if (patrolObject) patrolObject->KillPatrolAnims();
  if (enemyAC) enemyAC->SetTrigger(DEATH_TRIGGER);
  if (enemyMesh) {
    Engine::Material* material = enemyMesh->GetMaterial();
    Engine::Tweens::ColorTo(
        material, [material] { return material->GetColor(); },
        [material](const Engine::Color& c) { material->SetColor(c); }, deathColor, DEATH_TINT_SECONDS);
  }
  // The parent carries the patrol markers; an enemy placed on its own goes alone.
  Engine::Transform* parent = GetTransform()->GetParent();
  Engine::Destroy(parent ? parent->GetGameObject() : GetGameObject(), REMOVE_AFTER_DEATH_SECONDS);
}
