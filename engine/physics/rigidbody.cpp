/*
 * Implements the component that carries a body's mass, drag and constraints and passes velocities
 * and forces on to Bullet. Settings live in the component's own fields, and a change to them makes
 * the physics world rebuild the object if it is registered. Motion calls go straight to the Bullet
 * body and do nothing while there is none or while it is kinematic. Position is the exception: it
 * goes through the transform, and Bullet picks it up at the next sync.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace Engine {

REFLECT_ENUM(RigidbodyConstraints, {{"None", RigidbodyConstraints::None},
                                    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                    {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                    {"FreezeAll", RigidbodyConstraints::FreezeAll}});

// Only the settings are reflected; the Bullet pointer and the registered flag are runtime state
// that belongs to the physics world.
REFLECT_TYPE(Rigidbody) {
  type.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints);
}

namespace {

// The header keeps the pointer as void* and so needs no Bullet types. The cast is valid only if a
// btRigidBody* was stored there.
btRigidBody* BodyOf(void* body) { return static_cast<btRigidBody*>(body); }

}  // namespace

void Rigidbody::OnEnable() {
  // A mass written straight to the field has not passed SetMass, so it is checked again before
  // Bullet sees it.
  if (mass <= 0) {
    Log::Warning("Rigidbody on '{}': mass {} is not positive; using 1", GetName(), mass);
    mass = 1;
  }
  PhysicsWorld::Current().Add(*this);
}

void Rigidbody::OnDisable() {
  // The world clears this flag when it is destroyed, so disabling a component afterwards does not
  // touch it.
  if (registered) PhysicsWorld::Current().Remove(*this);
}

// While unregistered, a new value just stays in its field until Add builds the body from it.
void Rigidbody::Changed() {
  if (registered) PhysicsWorld::Current().Rebuild(*GetGameObject());
}

bool Rigidbody::Applies() const { return body && !isKinematic; }

void Rigidbody::SetMass(float value) {
  // The negated test refuses NaN as well.
  if (!(value > 0)) {
    Log::Warning("Rigidbody on '{}': mass {} is not positive; kept {}", GetName(), value, mass);
    return;
  }
  mass = value;
  Changed();
}

void Rigidbody::SetDrag(float value) {
  drag = std::max(value, 0.0f);
  Changed();
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag = std::max(value, 0.0f);
  Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
  // Spares a rebuild when nothing changes.
  if (isKinematic == value) return;
  isKinematic = value;
  Changed();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints = value;
  Changed();
}

glm::vec3 Rigidbody::GetVelocity() const { return body ? ToGlm(BodyOf(body)->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& value) {
  if (!Applies()) return;
  // Frozen axes stay frozen, as they do for forces.
  BodyOf(body)->setLinearVelocity(ToBullet(value) * BodyOf(body)->getLinearFactor());
  // A sleeping body is not moved by Bullet, so without waking it the new velocity would have no
  // effect.
  BodyOf(body)->activate(true);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
  return body ? ToGlm(BodyOf(body)->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
  if (!Applies()) return;
  BodyOf(body)->setAngularVelocity(ToBullet(value) * BodyOf(body)->getAngularFactor());
  BodyOf(body)->activate(true);
}

glm::vec3 Rigidbody::GetPosition() const { return GetTransform()->GetPosition(); }

// Raycasts still see the old place until SyncTransforms or the next fixed step.
void Rigidbody::SetPosition(const glm::vec3& value) { GetTransform()->SetPosition(value); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Applies()) return;
  btRigidBody& rb = *BodyOf(body);
  const btVector3 f = ToBullet(force);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass again, which cancels this factor: at mass 4, an acceleration of 3
      // becomes a force of 12 and moves the body at 3.
      rb.applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb.applyCentralImpulse(f * mass);
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Applies()) return;
  btRigidBody& rb = *BodyOf(body);
  const btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Bullet keeps only the inverse inertia, so inverting it gives the world-space inertia. It
      // plays the part that mass plays in AddForce.
      rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      rb.applyTorqueImpulse(rb.getInvInertiaTensorWorld().inverse() * t);
      break;
  }
  rb.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!Applies()) return;
  btRigidBody& rb = *BodyOf(body);
  const glm::vec3 position = ToGlm(rb.getCenterOfMassPosition());
  // The falloff is measured to the nearest point of the body's bounds, so a large piece next to the centre
  // gets the full push.
  btVector3 low, high;
  rb.getAabb(low, high);
  // A centre inside the bounds clamps to itself, giving distance 0 and the full push.
  const glm::vec3 nearest = glm::clamp(center, ToGlm(low), ToGlm(high));
  const float distance = glm::length(nearest - center);
  if (radius > 0 && distance > radius) return;
  // With radius 10 and distance 4 the falloff is 0.6, so a force of 100 pushes with 60.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Only the direction uses the lowered centre; the falloff keeps the real one. A body at (3, 0,
  // 0) from the centre with a modifier of 4 gives (3, 4, 0), which normalises to (0.6, 0.8, 0).
  glm::vec3 away = position - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // A body right on the lowered centre has no direction of its own, so it goes straight up instead
  // of dividing by zero.
  away = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(away * (force * falloff), mode);
}

// Without a Bullet body the answer is false, so false does not prove that the object is being
// simulated.
bool Rigidbody::IsSleeping() const { return body && !BodyOf(body)->isActive(); }

void Rigidbody::WakeUp() {
  if (body) BodyOf(body)->activate(true);
}

}  // namespace Engine
