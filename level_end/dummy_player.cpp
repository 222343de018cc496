/*
 * Drives a runner and its shots forward every frame and turns their trigger contacts into pickups,
 * damage and score calls. The runner has to pass the finish before it meets a hex, because the
 * finish hands HighScoreManager the measure points that HighScoreCheck needs to place the board.
 * Spawned shots run on their own until they hit something damageable or leave their range.
 */
#include "level_end/dummy_player.h"

#include <cmath>

#include "core/keys.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "level_end/hex_obstacle.h"
#include "level_end/high_score_manager.h"
#include "level_end/i_damageable.h"
#include "shooting/i_collectable.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(DummyPlayer) {
  type.Field("movementSpeed", &DummyPlayer::movementSpeed)
      .Field("isShootingEnabled", &DummyPlayer::isShootingEnabled)
      .Field("fireRate", &DummyPlayer::fireRate)
      .Field("shootPoint", &DummyPlayer::shootPoint)
      .Field("projectilePrefab", &DummyPlayer::projectilePrefab);
}

REFLECT_TYPE(DummyProjectile) {
  type.Field("damage", &DummyProjectile::damage).Field("range", &DummyProjectile::range).Field("speed", &DummyProjectile::speed);
}

void DummyPlayer::Update() {
  const float dt = Engine::Time::DeltaTime();
  GetTransform()->Translate({0, 0, movementSpeed * dt});
  timer += dt;
  // A fireRate of 5 gives 10 / 5 = 2 seconds between shots. The timer keeps cycling while shooting
  // is off.
  if (timer <= 10.0f / fireRate) return;  // a rate of 0 never fires
  timer = 0;
  if (isShootingEnabled && projectilePrefab && shootPoint)
    Engine::Instantiate(*projectilePrefab, shootPoint->GetPosition(), glm::quat(1, 0, 0, 0));
}

void DummyPlayer::OnTriggerEnter(Engine::Collider* other) {
  Engine::GameObject* entered = other->GetGameObject();
  if (auto* collectable = entered->GetComponent<ICollectable>()) {
    collectable->OnCollected();
  } else if (entered->GetComponent<HexObstacle>()) {
    movementSpeed = 0;
    isShootingEnabled = false;
    HighScoreManager::I()->HighScoreCheck();
  }
  // Tested apart from the chain above, so a finish object that is also a collectable or a hex
  // still sets the points.
  if (entered->GetTag() == Keys::TAG_FINISH)
    HighScoreManager::I()->SetHighScoreMeasurePoints(entered->GetTransform(), GetTransform());
}

void DummyProjectile::Start() { spawnPosition = GetTransform()->GetPosition(); }

void DummyProjectile::Update() {
  GetTransform()->Translate({0, 0, speed * Engine::Time::DeltaTime()});
  // Distance counts in world z alone, in either direction; at speed 40 along z, a range of 50
  // lasts about 1.25 seconds.
  if (std::abs(GetTransform()->GetPosition().z - spawnPosition.z) > range) Engine::Destroy(GetGameObject());
}

void DummyProjectile::OnTriggerEnter(Engine::Collider* other) {
  auto* damageable = other->GetGameObject()->GetComponent<IDamageable>();
  if (!damageable) return;
  damageable->TakeDamage(damage);
  Engine::Destroy(GetGameObject());
}

}  // namespace CorvalePackages::HighScoreLevelEnding
