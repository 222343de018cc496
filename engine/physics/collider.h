#pragma once
// Colliders: the shapes the physics world knows. A collider joins the Rigidbody on its own object (and
// moves with it); without one it is moved by code, through its transform. Enabling and disabling the
// component adds it to and removes it from the physics world; a collider that leaves while touching
// something sends Exit at once: to the other side always, to its own object only when that object stays
// active (switched off, not deactivated or destroyed).

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_material.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  bool IsTrigger() const { return isTrigger; }
  /// A trigger reports overlaps and pushes nothing; a solid collider collides.
  void SetIsTrigger(bool value);
  /// Centre of the shape in the object's local space (scaled with the object).
  glm::vec3 GetCenter() const { return center; }
  void SetCenter(const glm::vec3& value);
  PhysicsMaterial* GetMaterial() const { return material.Get(); }
  /// Null means the default surface (friction 0.6, no bounce).
  void SetMaterial(PhysicsMaterial* value);
  /// The Rigidbody on this collider's object, if any.
  Rigidbody* GetAttachedRigidbody() const;
  /// Whether the physics world currently holds this collider (enabled and its object active).
  bool IsRegistered() const { return physicsSlot != 0; }

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(Collider);

 protected:
  Collider() = default;
  /// The shape changed: the physics world rebuilds the object's Bullet shapes now.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsImpl;

  bool isTrigger = false;
  glm::vec3 center{0.0f};
  Ref<PhysicsMaterial> material;
  uint32_t physicsSlot = 0;  ///< 0 while not in the physics world
};

class BoxCollider final : public Collider {
 public:
  /// Full edge lengths in local units.
  glm::vec3 GetSize() const { return size; }
  void SetSize(const glm::vec3& value);

  REFLECTED(BoxCollider);

 private:
  glm::vec3 size{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float GetRadius() const { return radius; }
  /// Scaled by the largest axis of the object's lossy scale.
  void SetRadius(float value);

  REFLECTED(SphereCollider);

 private:
  float radius = 0.5f;
};

enum class Axis { X, Y, Z };

class CapsuleCollider final : public Collider {
 public:
  float GetRadius() const { return radius; }
  void SetRadius(float value);
  /// Full height along the axis, both caps included; never less than twice the radius.
  float GetHeight() const { return height; }
  void SetHeight(float value);
  Axis GetDirection() const { return direction; }
  void SetDirection(Axis value);

  REFLECTED(CapsuleCollider);

 private:
  float radius = 0.5f;
  float height = 2.0f;
  Axis direction = Axis::Y;
};

}  // namespace Engine
