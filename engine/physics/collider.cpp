/*
 * Setters store the value and, while the collider is registered, have the physics world rebuild
 * the shapes of its whole object at once. Between OnDisable and the next OnEnable, changes just
 * wait in the fields, which are read when shapes are next built.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

REFLECT_TYPE(Collider) {
  type.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("material", &Collider::material);
}
REFLECT_TYPE(BoxCollider) { type.Base<Collider>().Field("size", &BoxCollider::size); }
REFLECT_TYPE(SphereCollider) { type.Base<Collider>().Field("radius", &SphereCollider::radius); }
REFLECT_ENUM(Axis, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
REFLECT_TYPE(CapsuleCollider) {
  type.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() {
  // Slot 0 is never handed out, so it marks a collider with nothing to remove.
  if (physicsSlot != 0) PhysicsWorld::Current().Remove(*this);
}

void Collider::ShapeChanged() {
  // Works per object because its solid colliders share one Bullet body, as its triggers do.
  if (physicsSlot != 0) PhysicsWorld::Current().Rebuild(*GetGameObject());
}

void Collider::SetIsTrigger(bool value) {
  // A real change moves the collider between the object's solid and trigger parts.
  if (isTrigger == value) return;
  isTrigger = value;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  ShapeChanged();
}

void Collider::SetMaterial(PhysicsMaterial* value) {
  // Friction and bounciness are copied into the Bullet body when it is built, hence the rebuild.
  material = value;
  ShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const { return GetComponent<Rigidbody>(); }

void BoxCollider::SetSize(const glm::vec3& value) {
  size = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  // At scale 1, height 2 with radius 0.5 leaves a straight part of 1; height 0.8 leaves 0, a
  // sphere.
  height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
  direction = value;
  ShapeChanged();
}

}  // namespace Engine
