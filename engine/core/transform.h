#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent, and the tree itself.
// Axes: +x right, +y up, +z forward. Euler angles are degrees, applied z, then x, then y.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace Engine {

enum class Space { World, Self };

/// Euler degrees (applied z, x, y) to a rotation, and back with each angle in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

class Transform final : public Component {
 public:
  Transform() = default;

  glm::vec3 GetPosition() const;
  void SetPosition(const glm::vec3& world);
  glm::vec3 GetLocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& local);

  glm::quat GetRotation() const;
  void SetRotation(const glm::quat& world);
  glm::quat GetLocalRotation() const { return localRotation; }
  void SetLocalRotation(const glm::quat& local);
  glm::vec3 GetEulerAngles() const { return QuatToEuler(GetRotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  glm::vec3 GetLocalEulerAngles() const { return QuatToEuler(localRotation); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

  glm::vec3 GetLocalScale() const { return localScale; }
  void SetLocalScale(const glm::vec3& scale);
  /// The world scale, ignoring any shear that rotated, non-uniformly scaled parents introduce.
  glm::vec3 GetLossyScale() const;

  glm::vec3 GetForward() const { return GetRotation() * glm::vec3(0, 0, 1); }
  glm::vec3 GetUp() const { return GetRotation() * glm::vec3(0, 1, 0); }
  glm::vec3 GetRight() const { return GetRotation() * glm::vec3(1, 0, 0); }

  void Translate(const glm::vec3& offset, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  /// Turns forward toward `worldTarget`, keeping `worldUp` as up as far as possible.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  const glm::mat4& GetLocalToWorldMatrix() const;
  glm::mat4 GetWorldToLocalMatrix() const;

  Transform* GetParent() const { return parent; }
  /// Moves under `newParent` (null: the root). With `worldPositionStays` the world placement is kept,
  /// otherwise the local values are. Refuses (with a warning) to parent under its own subtree.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children; }
  int GetChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* GetRoot();

  /// Bumped whenever this transform or a parent moves; engine systems use it to skip unchanged objects.
  uint64_t GetChangeStamp() const { return changeStamp; }

  REFLECTED(Transform);

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1, 0, 0, 0};
  glm::vec3 localScale{1.0f};
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  mutable glm::mat4 localToWorld{1.0f};
  mutable bool worldDirty = true;
  uint64_t changeStamp = 1;
};

}  // namespace Engine
