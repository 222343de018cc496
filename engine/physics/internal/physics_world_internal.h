#pragma once
// Internals of the physics world: how components map onto Bullet objects, and the contact buffers.
//
// Every object with enabled colliders or a Rigidbody has one PhysicsBody. Its colliders form at most two
// Bullet objects ("parts"): the solid colliders, and the trigger colliders. A Rigidbody drives the solid
// part, or the trigger part when there is no solid one; the other part follows its pose. Parts without a
// Rigidbody are kinematic Bullet bodies that follow their transform. Several colliders in one part share
// a compound shape, and Bullet's child index tells which collider a contact point belongs to.
//
// The pair rules run for every broadphase pair in every step, so each Bullet object carries what they
// need in its user indices (PartBits, and its body's serial): deciding a pair never leaves Bullet's own
// memory.
//
// Sweeps: a part that moves further than its own size in one step is swept from where it was to where it
// is, against the triggers along the way (a trigger, against everything it may meet), in its motion
// relative to each, so that two movers meet only where their paths do at the same time. The broadphase
// supplies the candidates. A part moved by code gets broadphase bounds that cover its whole move before
// Bullet pairs anything, and Bullet itself widens the bounds of the bodies it moves to their predicted
// pose; so after the step the pair cache holds every candidate, and only those get the exact test. A body
// whose move left its bounds (a force changed its course within the step) queries the broadphase itself.
// Trigger pairs keep no contact points from one step to the next, so the longer-lived pairs that wide
// bounds make cannot report an overlap that has ended; and a trigger pair whose bounds at the end pose do
// not meet skips the narrow phase altogether, as does one whose two parts have not moved since it last
// ran (a zone and the road it lies on), which keeps the points found then.
//
// Pairs the broadphase never makes: a trigger pair where neither object has a component that could hear
// it (a zone lying on the road: most of a level's trigger pairs), and two parts that Bullet does not move
// whose motions in this step keep them apart (two shots flying side by side). The second depends on the
// step's motion, so the broadphase pairs in one pass after the bounds are updated (deferred collide), and
// a pair it refused is asked again in every step in which either part is awake.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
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

/// A part's Bullet object user index: its layer in the low bits, then these flags.
struct PartBits {
  static constexpr int LAYER = 0x1f;
  static constexpr int TRIGGER = 1 << 5;
  static constexpr int DYNAMIC = 1 << 6;
  static constexpr int SHAPED = 1 << 7;  ///< has colliders
  static constexpr int SWEPT = 1 << 8;   ///< swept this step, its candidates in the pair cache
  static constexpr int ROUSED = 1 << 9;  ///< asleep until code moved it this step
  static constexpr int LISTENS = 1 << 10;  ///< its object has a component that hears contacts
};

struct BodyPart {
  PhysicsBody* body = nullptr;
  bool trigger = false;
  bool main = false;                 ///< carries the Rigidbody's dynamics
  bool dynamic = false;              ///< main part of a non-kinematic Rigidbody: Bullet moves it
  std::vector<Collider*> colliders;  ///< compound child i is colliders[i]
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCollisionShape> top;  ///< the compound, when the part needs one
  std::vector<btTransform> childLocal;    ///< local pose of each shape
  std::unique_ptr<btRigidBody> object;
  /// Where the next sweep starts: the pose at the end of the last step, or of the build or teleport since.
  btTransform previousPose = btTransform::getIdentity();
  btTransform sweepFrom = btTransform::getIdentity();  ///< where the part started this step (its sweep's start)
  btVector3 endLow{0, 0, 0}, endHigh{0, 0, 0};         ///< bounds at the end pose, while widened
  bool widened = false;                                ///< its broadphase bounds cover this step's whole move
  float sweepThreshold = 0;                            ///< moves longer than this (world units) are swept

  /// The collider a contact with child index `child` belongs to (-1: the part's only shape).
  Collider* ColliderAt(int child) const {
    if (child >= 0 && child < static_cast<int>(colliders.size())) return colliders[static_cast<size_t>(child)];
    return colliders.empty() ? nullptr : colliders.front();
  }
  bool IsDynamic() const { return dynamic; }
  void Clear();
};

struct PhysicsBody {
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::vector<Collider*> colliders;  ///< registered ones, in the order they were added
  BodyPart solid, trigger;
  uint64_t stamp = 0;
  uint64_t serial = 0;  ///< tells the parts of different bodies apart inside Bullet
  int layer = 0;
  bool listens = false;  ///< the object's HasContactListener() as the parts' bits hold it
  glm::vec3 scale{1.0f};
  size_t index = 0;  ///< in PhysicsImpl::bodies

  BodyPart* Main() { return solid.main ? &solid : trigger.main ? &trigger : nullptr; }
};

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

/// Lets Bullet pair two parts only when the layer matrix and the trigger/body rules allow it, something
/// can hear the pair, and the two may meet in this step.
class LayerFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const PhysicsImpl& owner) : impl(owner) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const PhysicsImpl& impl;
};

/// Re-checks the pair rules at the narrow phase, so that a matrix or layer change stops contacts at once.
class LayerDispatcher final : public btCollisionDispatcher {
 public:
  explicit LayerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
  /// Empties the contact points the pair's narrow phase keeps.
  void ClearPoints(btBroadphasePair& pair);

 private:
  btManifoldArray manifolds;  ///< ClearPoints' working list, kept so that it does not allocate
};

/// Bullet's world, giving the parts swept this step broadphase bounds that cover their whole move.
class SweepingWorld final : public btDiscreteDynamicsWorld {
 public:
  SweepingWorld(PhysicsImpl& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl(owner) {}
  void updateAabbs() override;

 private:
  PhysicsImpl& impl;
};

struct PhysicsImpl {
  explicit PhysicsImpl(PhysicsWorld& world);
  ~PhysicsImpl();

  /// The pair rules, read from what the two Bullet objects carry.
  static bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b);
  /// Whether a contact of the two could reach a component: solid pairs always (Bullet resolves them),
  /// trigger pairs when either object has a component that hears contacts.
  static bool Heard(const btCollisionObject& a, const btCollisionObject& b);
  /// Whether a sweep of `mover` looks for `other`: solid pairs are Bullet's own business (its swept
  /// bodies), so an allowed pair with a trigger on either side that something hears.
  static bool SweepLooksFor(const btCollisionObject& mover, const btCollisionObject& other);
  /// False only when neither part is moved by Bullet and, in this step's motion of one relative to the
  /// other, the bounds of the first never reach the bounds of the second: no overlap at the end pose, no
  /// crossing along the way. Read after Bullet updated the bounds, before it pairs.
  bool MayMeetThisStep(const btBroadphaseProxy& a, const btBroadphaseProxy& b) const;

  // Bodies (physics_bodies.cpp)
  PhysicsBody* BodyFor(GameObject& object, bool create);
  void Rebuild(PhysicsBody& body);
  void DestroyBody(PhysicsBody& body);
  void BuildPart(PhysicsBody& body, BodyPart& part);
  void ApplyBodySettings(PhysicsBody& body);
  void Sync(bool forStep);
  /// Wakes the sleeping bodies touching a ROUSED part: Bullet wakes none of them when the part moves
  /// out of their reach in one step, and they would hang in the air.
  void WakeTouchingRoused();
  /// Takes a part's Bullet object out of the world, first waking the sleeping bodies that may rest on it:
  /// Bullet leaves them asleep, hanging in the air where it was.
  void RemoveFromWorld(BodyPart& part);
  void WriteBack();
  uint32_t AllocateSlot(Collider& collider);
  static void StoreBits(const PhysicsBody& body, BodyPart& part);

  // Sweeps (physics_sweeps.cpp)
  /// Before the step: sweeps `part` (moved by code or following its body) if it went far enough.
  void PlanSweep(BodyPart& part);
  /// After the step: sweeps a dynamic part that Bullet moved far enough.
  void PlanDynamicSweep(BodyPart& part);
  /// Bounds (without Bullet's contact margin) of the part's whole move from sweepFrom to its pose now.
  static void SweptBounds(const BodyPart& part, btVector3& low, btVector3& high);
  /// Grows the bounds of the part's end pose to take in the rest of its move.
  static void ReachBack(const BodyPart& part, btVector3& low, btVector3& high);
  /// Called by SweepingWorld for each SWEPT object instead of Bullet's own bounds update.
  void WidenSweptBounds(btCollisionObject& object);
  /// The dispatcher's narrow phase of one broadphase pair.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void SweepAll();
  void SweepPair(const BodyPart& mover, const BodyPart& other);
  bool SweepMeets(const btCollisionShape& moving, const btTransform& from, const btTransform& to,
                  const btCollisionObject& otherObject, const btCollisionShape& other, const btTransform& at) const;

  // Contacts (physics_contacts.cpp)
  void Gather();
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
  SweepingWorld world;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::unordered_map<const GameObject*, PhysicsBody*> byObject;
  /// Destroyed bodies and their map entries, kept with their storage for the next bodies made.
  static constexpr size_t SPARE_BODIES_AT_MOST = 256;
  std::vector<std::unique_ptr<PhysicsBody>> spareBodies;
  std::vector<std::unordered_map<const GameObject*, PhysicsBody*>::node_type> spareNodes;
  uint64_t nextSerial = 0;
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

  std::vector<BodyPart*> swept;    ///< this step's SWEPT parts, whose candidates are in the pair cache
  std::vector<BodyPart*> queried;  ///< this step's swept parts that query the broadphase themselves
  std::vector<BodyPart*> roused;   ///< this sync's ROUSED parts
  std::vector<const btCollisionObject*> candidates;
  int sweeps = 0;
  int sweepQueries = 0;
};

}  // namespace Engine
