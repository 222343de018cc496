#pragma once
// Internals of the physics world: how components map onto Bullet objects, and the contact buffers.
//
// Every object with enabled colliders or a Rigidbody has one PhysicsBody. Its colliders form at most two
// Bullet objects ("parts"): the solid colliders, and the trigger colliders. A Rigidbody drives the solid
// part, or the trigger part when there is no solid one; the other part follows its pose. Parts without a
// Rigidbody are kinematic Bullet bodies that follow their transform. Several colliders in one part share
// a compound shape, and Bullet's child index tells which collider a contact point belongs to.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

struct PhysicsBody;
struct PhysicsImpl;

struct BodyPart {
  PhysicsBody* body = nullptr;
  bool trigger = false;
  bool main = false;                 ///< carries the Rigidbody's dynamics
  std::vector<Collider*> colliders;  ///< compound child i is colliders[i]
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCollisionShape> top;  ///< the compound, or the single shape itself
  std::vector<btTransform> childLocal;    ///< local pose of each shape
  std::unique_ptr<btRigidBody> object;
  btTransform previousPose = btTransform::getIdentity();
  float sweepThreshold = 0;  ///< moves longer than this (world units) are swept

  /// The collider a contact with child index `child` belongs to (-1: the part's only shape).
  Collider* ColliderAt(int child) const {
    if (child >= 0 && child < static_cast<int>(colliders.size())) return colliders[static_cast<size_t>(child)];
    return colliders.empty() ? nullptr : colliders.front();
  }
  bool IsDynamic() const;
  void Clear();
};

struct PhysicsBody {
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::vector<Collider*> colliders;  ///< registered ones, in the order they were added
  BodyPart solid, trigger;
  uint64_t stamp = 0;
  int layer = 0;
  glm::vec3 scale{1.0f};
  size_t index = 0;  ///< in PhysicsImpl::bodies

  BodyPart* Main() { return solid.main ? &solid : trigger.main ? &trigger : nullptr; }
};

inline bool BodyPart::IsDynamic() const { return main && body->rigidbody && !body->rigidbody->IsKinematic(); }

inline BodyPart* PartOf(const btCollisionObject* object) {
  return object ? static_cast<BodyPart*>(object->getUserPointer()) : nullptr;
}

/// One touching pair of colliders; a < b by slot.
struct PairEntry {
  enum Phase : uint8_t { Enter, Stay, Exit };
  uint64_t key = 0;
  uint32_t a = 0, b = 0;
  uint32_t firstPoint = 0, pointCount = 0;
  Phase phase = Enter;
  bool collision = false;                       ///< both solid: OnCollision*, else OnTrigger*
  bool deliveredA = false, deliveredB = false;  ///< that side has had its Enter
  bool removed = false;                         ///< a collider left the world; nothing more is sent
};

/// A contact seen this step before pairs are merged; `point` indexes rawPoints (NO_POINT: none).
struct RawContact {
  static constexpr uint32_t NO_POINT = ~0u;
  uint64_t key;
  bool collision;
  uint32_t point;
};

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// Lets Bullet pair two parts only when the layer matrix and the trigger/body rules allow it.
class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(PhysicsImpl& owner) : impl(owner) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  PhysicsImpl& impl;
};

/// Re-checks the pair rules at the narrow phase, so that a matrix or layer change stops contacts at once.
class LayerDispatcher final : public btCollisionDispatcher {
 public:
  LayerDispatcher(btCollisionConfiguration* configuration, PhysicsImpl& owner)
      : btCollisionDispatcher(configuration), impl(owner) {}
  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

 private:
  PhysicsImpl& impl;
};

struct PhysicsImpl {
  explicit PhysicsImpl(PhysicsWorld& world);
  ~PhysicsImpl();

  static bool PairAllowed(const BodyPart& a, const BodyPart& b);

  // Bodies (physics_bodies.cpp)
  PhysicsBody* BodyFor(GameObject& object, bool create);
  void Rebuild(PhysicsBody& body);
  void DestroyBody(PhysicsBody& body);
  void BuildPart(PhysicsBody& body, BodyPart& part);
  void ApplyBodySettings(PhysicsBody& body);
  void Sync(bool forStep);
  void WriteBack();
  uint32_t AllocateSlot(Collider& collider);

  // Contacts (physics_contacts.cpp)
  void Gather();
  void Sweep(BodyPart& part);
  void AddRaw(Collider* a, Collider* b, bool collision, const btManifoldPoint* point, bool bodyAIsFirst);
  void Diff();
  void Deliver();
  void DeliverPair(size_t index);
  void RemoveContacts(uint32_t slot, Collider& leaving);
  void Send(PairEntry::Phase phase, bool collision, Collider* self, Collider* other, const ContactPoint* points,
            size_t count);

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  LayerDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  LayerFilter filter;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::unordered_map<const GameObject*, PhysicsBody*> byObject;
  std::vector<Collider*> slots{nullptr};  ///< slot 0 is never used
  std::vector<uint32_t> freeSlots;
  std::vector<int> touching{0};  ///< pairs (pending ones included) per slot, beside `slots`

  std::vector<RawContact> raw;
  std::vector<ContactPoint> rawPoints;
  std::vector<PairEntry> pairs, previous;
  std::vector<ContactPoint> points;
  std::vector<ContactPoint> flipped;
  std::vector<size_t> exiting;  ///< indices into `previous` of pairs that ended this step
  float appliedDragStep = 0;    ///< the fixed step the bodies' damping was computed for
  int sweeps = 0;
};

}  // namespace Engine
