#include "shooting/projectile.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "feedback/player_settings.h"
#include "shooting/damage_feedback.h"
#include "shooting/i_shootable.h"

namespace Corvale::CorvaleShootSystem {

REFLECT_ENUM(ProjectileMovementType,
             {{"Transform", ProjectileMovementType::Transform}, {"Rigidbody", ProjectileMovementType::Rigidbody}});

REFLECT_TYPE(Projectile) {
  type.Field("projectileMesh", &Projectile::projectileMesh)
      .Field("hitParticle", &Projectile::hitParticle)
      .Field("damageFeedback", &Projectile::damageFeedback)
      .Field("bulletSound", &Projectile::bulletSound)
      .Field("bulletSoundVolume", &Projectile::bulletSoundVolume)
      .Method("PlayProjectileSound", &Projectile::PlayProjectileSound);
}

namespace {

// Hit effects appear this far back towards the shooter, so that they are not hidden inside what was hit.
constexpr glm::vec3 HIT_EFFECT_OFFSET{0, 0, -2};

}  // namespace

void Projectile::Awake() {
  rb = GetComponent<Engine::Rigidbody>();
  bulletAudioSource = GetComponent<Engine::AudioSource>();
  spawnPosition = GetTransform()->GetPosition();
}

void Projectile::SetProjectileProperties(ProjectileMovementType projectileMovementType, float projectileSpeed,
                                         float projectileRange, int projectileDamage, const glm::vec3& direction,
                                         const Engine::Color& projectileColor) {
  movementType = projectileMovementType;
  range = projectileRange;
  speed = projectileSpeed;
  damage = projectileDamage;
  hitCount = projectileDamage;
  projectileDirection = direction;
  // An instance colour rather than a material copy: a shot is made every volley, and its colour is all
  // that differs from the shared material.
  if (projectileMesh) projectileMesh->SetInstanceColor(projectileColor);
  if (movementType == ProjectileMovementType::Rigidbody && rb)
    rb->AddForce(speed * projectileDirection, Engine::ForceMode::Impulse);
}

void Projectile::PlayProjectileSound() {
  if (!PlayerSettings::SoundsEnabled()) return;
  if (bulletSound && bulletAudioSource) bulletAudioSource->PlayOneShot(bulletSound.Get(), bulletSoundVolume);
}

void Projectile::Update() {
  Engine::Transform* transform = GetTransform();
  // Only the road axis counts, so slanted copies from a multiplier reach their range as soon as straight ones.
  if (range <= std::abs(transform->GetPosition().z - spawnPosition.z)) Engine::Destroy(GetGameObject());
  if (movementType == ProjectileMovementType::Transform)
    transform->Translate(projectileDirection * Engine::Time::DeltaTime() * speed, Engine::Space::Self);
}

void Projectile::OnTriggerEnter(Engine::Collider* other) {
  if (auto* shootable = other->GetGameObject()->GetComponent<IShootable>()) {
    if (hitParticle)
      Engine::Instantiate(*hitParticle, GetTransform()->GetPosition() + HIT_EFFECT_OFFSET, glm::quat(1, 0, 0, 0));
    shootable->TakeDamage(damage);
  }
  // Removal waits for the end of the frame, so other contacts of the same step still deal their damage.
  Engine::Destroy(GetGameObject());
}

void Projectile::SpawnDamageFeedback() {
  if (!damageFeedback) return;
  Engine::GameObject* popup =
      Engine::Instantiate(*damageFeedback, GetTransform()->GetPosition(), glm::quat(1, 0, 0, 0));
  if (auto* feedback = popup->GetComponent<DamageFeedback>()) feedback->Spawn(static_cast<float>(damage));
}

}  // namespace Corvale::CorvaleShootSystem
