#pragma once
// Rigidbody: puts its object under the physics engine's control. Dynamic bodies are moved by Bullet and
// write their pose back to the transform after each fixed step; kinematic bodies follow their transform
// and push dynamic ones. A transform set by code on a dynamic body teleports it (velocity is kept).
// The body's shape is the solid colliders on its own object.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace Engine {

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

enum class ForceMode {
  Force,           ///< newtons, spread over the next fixed step (mass matters)
  Acceleration,    ///< units per second squared over the next fixed step (mass ignored)
  Impulse,         ///< newton-seconds, at once (mass matters)
  VelocityChange,  ///< units per second, at once (mass ignored)
};

class Rigidbody final : public Component {
 public:
  float GetMass() const { return mass; }
  /// Kilograms; values at or below zero are refused with a warning.
  void SetMass(float value);
  float GetDrag() const { return drag; }
  /// Linear drag: each second the speed shrinks like v / (1 + drag * dt) per step.
  void SetDrag(float value);
  float GetAngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool value);
  bool GetUseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  RigidbodyConstraints GetConstraints() const { return constraints; }
  void SetConstraints(RigidbodyConstraints value);

  /// Units per second in world space.
  glm::vec3 GetVelocity() const;
  void SetVelocity(const glm::vec3& value);
  /// Radians per second in world space.
  glm::vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& value);
  /// The body's world position (its transform's, after the last fixed step).
  glm::vec3 GetPosition() const;
  /// Teleports the body: the transform moves now, Bullet follows before the next step.
  void SetPosition(const glm::vec3& value);

  /// A world-space force through the centre of mass; ignored by kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  /// A push away from `center`, falling off linearly to nothing at `radius` (0: no falloff). The apparent
  /// centre sits `upwardsModifier` units lower, which throws bodies upwards.
  void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(Rigidbody);

 private:
  friend class PhysicsWorld;
  friend struct PhysicsImpl;

  void Changed();
  bool Applies() const;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  void* body = nullptr;  ///< the Bullet body while registered (owned by the physics world)
  bool registered = false;
};

}  // namespace Engine
