#pragma once
// Projectile: one fired shot. It flies straight on, removes itself once it has travelled its range along
// the road (world Z), and on touching any trigger hurts the IShootable there, if any, and is gone.

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "shooting/projectile_movement_type.h"

namespace Corvale::CorvaleShootSystem {

class Projectile : public Engine::Component {
 public:
  /// The visible body; its own material copy takes the shot's colour.
  Engine::Ref<Engine::MeshRenderer> projectileMesh;
  /// Hit effect cloned where the shot lands; may be empty.
  Engine::Ref<Engine::GameObject> hitParticle;
  /// Template carrying a DamageFeedback; may be empty.
  Engine::Ref<Engine::GameObject> damageFeedback;
  Engine::Ref<Engine::AudioClip> bulletSound;
  float bulletSoundVolume = 1;

  /// Called once, right after cloning; a Rigidbody shot gets its launch impulse here.
  void SetProjectileProperties(ProjectileMovementType projectileMovementType, float projectileSpeed,
                               float projectileRange, int projectileDamage, const glm::vec3& direction,
                               const Engine::Color& projectileColor);
  /// Plays the shot sound once when both the clip and the source are there.
  void PlayProjectileSound();

  /// Copies made by a multiplier are never split again.
  bool IsMultiplied() const { return isMultiplied; }
  void SetIsMultiplied(bool value) { isMultiplied = value; }
  int GetDamage() const { return damage; }
  float GetRange() const { return range; }
  float GetSpeed() const { return speed; }
  ProjectileMovementType MovementType() const { return movementType; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(Projectile);

 private:
  bool isMultiplied = false;
  int damage = 0;
  /// Distance along world Z from the spawn point after which the shot removes itself.
  float range = 0;
  float speed = 0;
  glm::vec3 projectileDirection{0, 0, 1};
  ProjectileMovementType movementType = ProjectileMovementType::Transform;
  /// Set to the damage at set-up; kept for hit rules, of which none reads it.
  int hitCount = 0;
  /// Looked up on creation.
  Engine::Ref<Engine::AudioSource> bulletAudioSource;
  /// Looked up on creation.
  Engine::Ref<Engine::Rigidbody> rb;
  /// World position at creation: range is measured from here.
  glm::vec3 spawnPosition{0.0f};

  /// A floating damage number where the shot is; the hit rule does not use it.
  void SpawnDamageFeedback();
};

}  // namespace Corvale::CorvaleShootSystem
