/*
 * Maps colliders and rigidbodies onto Bullet objects and runs the fixed physics step, leaving the
 * heavy work to PhysicsImpl. Components register through Add and Remove; a collider's non-zero
 * slot and a rigidbody's registered flag say whether they are in the world, and both make repeated
 * calls harmless. Each membership change rebuilds the Bullet side of the owning object. FixedStep
 * then syncs, simulates, gathers contacts and delivers callbacks in a fixed order, while raycasts
 * and touch counts read whatever state the last sync or step left behind.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>

#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace Engine {

namespace {

// Runs during static initialisation, so the phase is set before any world exists; nothing reads
// the value itself.
[[maybe_unused]] const bool PROFILED = FrameProfiler::SetPhase(typeid(PhysicsWorld), FramePhase::Physics);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

/// The nearest collider on the ray that the layer mask and the trigger choice allow.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layers, bool hitTriggers)
      : ClosestRayResultCallback(from, to), mask(layers), triggers(hitTriggers) {}

  // Runs before the exact shape test, so a rejected object never shortens the ray or hides what
  // lies behind it. A body on layer 2 tested with the mask ~(1u << 2) gives 0 and is skipped.
  // Objects without a part or colliders are refused too, which is why Raycast can use the part
  // unchecked.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const BodyPart* part = PartOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return part && !part->colliders.empty() && (mask & (1u << part->body->layer)) != 0 && (triggers || !part->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // A ray that starts inside a shape does not hit it.
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    // For a compound shape Bullet passes the child index here; a single shape has no such info,
    // and -1 makes ColliderAt return the first collider.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  uint32_t mask;
  bool triggers;
  int child = -1;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<PhysicsImpl>(*this)) {}

// Zeroed slots and cleared flags make a later Remove or OnDisable of a surviving component return
// early. Free slots and slot 0 hold null, hence the check.
PhysicsWorld::~PhysicsWorld() {
  // Components that outlive this (world teardown) must not reach back into freed Bullet objects.
  for (Collider* collider : impl->slots)
    if (collider) collider->physicsSlot = 0;
  for (auto& body : impl->bodies)
    if (body->rigidbody) {
      body->rigidbody->body = nullptr;
      body->rigidbody->registered = false;
    }
}

void PhysicsWorld::Configure(const PhysicsSettings& value) {
  settings = value;
  impl->world.setGravity(ToBullet(settings.gravity));
  // Must follow the assignment of the settings, since the bodies are brought in line with the new
  // values.
  for (auto& body : impl->bodies) impl->ApplyBodySettings(*body);
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.physicsSlot != 0) return;
  GameObject& object = *collider.GetGameObject();
  PhysicsBody& body = *impl->BodyFor(object, true);
  // The Rigidbody may have registered before this collider, so the body picks it up here if it has
  // none yet.
  if (!body.rigidbody)
    if (Rigidbody* rigidbody = object.GetComponent<Rigidbody>(); rigidbody && rigidbody->registered)
      body.rigidbody = rigidbody;
  collider.physicsSlot = impl->AllocateSlot(collider);
  body.colliders.push_back(&collider);
  impl->Rebuild(body);
}

void PhysicsWorld::Remove(Collider& collider) {
  const uint32_t slot = collider.physicsSlot;
  if (slot == 0) return;
  // Cleared before the Exit callbacks run, so a callback that removes this collider again returns
  // at once. The local copy still identifies its pairs.
  collider.physicsSlot = 0;
  if (PhysicsBody* body = impl->BodyFor(*collider.GetGameObject(), false)) {
    std::erase(body->colliders, &collider);
    impl->Rebuild(*body);
  }
  // Exits go out while the collider still exists; its slot is free for reuse only afterwards.
  impl->RemoveContacts(slot, collider);
  impl->slots[slot] = nullptr;
  impl->touching[slot] = 0;
  impl->freeSlots.push_back(slot);
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
  if (rigidbody.registered) return;
  rigidbody.registered = true;
  PhysicsBody& body = *impl->BodyFor(*rigidbody.GetGameObject(), true);
  body.rigidbody = &rigidbody;
  impl->Rebuild(body);
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
  if (!rigidbody.registered) return;
  rigidbody.registered = false;
  PhysicsBody* body = impl->BodyFor(*rigidbody.GetGameObject(), false);
  rigidbody.body = nullptr;
  // If the body is already driven by another Rigidbody, that one keeps it and no rebuild is
  // needed.
  if (!body || body->rigidbody != &rigidbody) return;
  body->rigidbody = nullptr;
  impl->Rebuild(*body);
}

void PhysicsWorld::Rebuild(GameObject& object) {
  if (PhysicsBody* body = impl->BodyFor(object, false)) impl->Rebuild(*body);
}

void PhysicsWorld::SyncTransforms() { impl->Sync(false); }

int PhysicsWorld::TouchingCount(const Collider& collider) const {
  const uint32_t slot = collider.physicsSlot;
  if (slot == 0) return 0;
  // Walks all pairs of the world, so the cost grows with the total and not with this collider's
  // contacts. Ended pairs and those of colliders that left are still in the buffer and must be
  // skipped.
  return static_cast<int>(std::count_if(impl->pairs.begin(), impl->pairs.end(), [&](const PairEntry& e) {
    return !e.removed && e.phase != PairEntry::Exit && (e.a == slot || e.b == slot);
  }));
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(length > 1e-8f) || !(maxDistance > 0)) return false;
  // Bullet needs an end point; a very long ray stands in for an endless one.
  const float distance = std::min(maxDistance, 1e6f);
  const glm::vec3 unit = direction / length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * distance);
  const bool hitTriggers =
      triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && settings.queriesHitTriggers);
  RayCallback callback(from, to, layerMask, hitTriggers);
  impl->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const BodyPart* part = PartOf(callback.m_collisionObject);
  hit.collider = part->ColliderAt(callback.child);
  hit.rigidbody = part->body->rigidbody;
  hit.transform = part->body->transform;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
  // The fraction is relative to the clamped length: an endless ray is 1e6 long, so a fraction of
  // 0.00001 means 10 units.
  hit.distance = callback.m_closestHitFraction * distance;
  return true;
}

void PhysicsWorld::FixedStep() {
  const auto start = Clock::now();
  impl->Sync(true);
  const auto synced = Clock::now();
  const float step = Time::FixedDeltaTime();
  // Zero substeps makes Bullet advance exactly once by the given time, without its own accumulator
  // or interpolation. A zero step skips the simulation, but the contact passes still run.
  if (step > 0) impl->world.stepSimulation(step, 0, step);
  const auto simulated = Clock::now();
  impl->WriteBack();
  impl->Gather();
  impl->Diff();
  const auto diffed = Clock::now();
  // Comes after the diff because callbacks may change the world; the counts below therefore
  // include what they did.
  impl->Deliver();
  const auto delivered = Clock::now();
  stats.syncSeconds = Seconds(start, synced);
  stats.simulateSeconds = Seconds(synced, simulated);
  stats.contactSeconds = Seconds(simulated, diffed);
  stats.deliverSeconds = Seconds(diffed, delivered);
  stats.objects = impl->world.getNumCollisionObjects();
  stats.pairs = static_cast<int>(impl->pairs.size());
  stats.broadphasePairs = impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
  stats.sweeps = impl->sweeps;
  stats.sweepQueries = impl->sweepQueries;
}

}  // namespace Engine
