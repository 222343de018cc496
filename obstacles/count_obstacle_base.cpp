/*
 * Keeps a health count, its label and a one-time death in step. A hit lowers the count and
 * rewrites the label; at zero it raises the event, calls the virtual Death, which subclasses
 * extend, and then releases the hidden money if there is some. isDead makes the base TakeDamage
 * return early once that has happened.
 */
#include "obstacles/count_obstacle_base.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/level_generator.h"
#include "engine/tween/tweens.h"

REFLECT_TYPE(CountObstacleBase) {
  type.Field("health", &CountObstacleBase::health)
      .Field("obstacleCollider", &CountObstacleBase::obstacleCollider)
      .Field("collectableMoney", &CountObstacleBase::collectableMoney)
      .Field("collectableMoneyTarget", &CountObstacleBase::collectableMoneyTarget)
      .Field("healthCanvas", &CountObstacleBase::healthCanvas)
      .Field("healthText", &CountObstacleBase::healthText)
      .Field("currentBounceCount", &CountObstacleBase::currentBounceCount);
}

void CountObstacleBase::Start() { SetInitials(); }

void CountObstacleBase::SetInitials() {
  SetHealthText();
  if (collectableMoney) collectableMoney->GetGameObject()->SetActive(false);
}

void CountObstacleBase::TakeDamage(int damageAmount) {
  if (isDead) return;
  // Widened so that a huge hit on a large count cannot wrap round to a large count again.
  const int64_t left = static_cast<int64_t>(health) - damageAmount;
  // Clamping at 0 keeps the label from going negative: health 5 hit by 8 gives -3 and is stored as
  // 0. The upper bound matters for negative damage, which raises the count and stops at INT32_MAX.
  health = static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
  SetHealthText();
  if (health > 0) return;
  // Set before the handlers and Death run, so that a hit made from inside one of them returns at
  // the top instead of breaking the obstacle twice.
  isDead = true;
  if (onObstacleBroken.HasHandlers()) onObstacleBroken.Raise();
  Death(1);
  if (collectableMoney) SpawnCollectableMoney();
}

void CountObstacleBase::Death(float delay) {
  isDead = true;
  if (obstacleCollider) obstacleCollider->SetEnabled(false);
  if (!healthCanvas) return;
  Engine::Tweens::Scale(healthCanvas->GetTransform(), 0.0f, HEALTH_CANVAS_SHRINK_SECONDS).SetDelay(delay);
}

void CountObstacleBase::SpawnCollectableMoney() {
  Engine::GameObject* money = collectableMoney->GetGameObject();
  money->SetActive(true);
  // Out of the obstacle, so that the money stays on the road when the obstacle goes, and is cleared
  // with the level.
  collectableMoney->SetParent(LevelGenerator::I()->levelParent.Get(), true);
  collectableMoney->SetLocalScale({3, 3, 3});
  if (collectableMoney->GetChildCount() > 0) collectableMoney->GetChild(0)->SetLocalEulerAngles({0, 40, 0});
  const glm::vec3 landing =
      collectableMoneyTarget ? collectableMoneyTarget->GetPosition() : collectableMoney->GetPosition();
  Engine::Tweens::Jump(collectableMoney, landing, MONEY_JUMP_SECONDS, {.height = MONEY_JUMP_HEIGHT, .hops = 1});
}

void CountObstacleBase::SetHealthText() {
  if (healthText) healthText->SetText(std::to_string(health));
}
