#pragma once
// What contact callbacks and ray queries report. Pointers in these records are valid for the duration of
// the callback (or until the next change of the physics world, for a RaycastHit); keep a Ref to hold on.

#include <cstddef>
#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  /// Unit normal pointing away from the other collider, towards the one receiving the callback.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  /// Negative while the shapes overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// One side's view of a solid contact: everything here describes the other side.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  /// Other body's velocity minus the receiver's, in units per second.
  glm::vec3 relativeVelocity{0.0f};
  const ContactPoint* contacts = nullptr;
  size_t contactCount = 0;  ///< 0 on Exit

  const ContactPoint& GetContact(size_t index) const { return contacts[index]; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  /// From the ray's origin to the hit point, in world units.
  float distance = 0.0f;
};

}  // namespace Engine
