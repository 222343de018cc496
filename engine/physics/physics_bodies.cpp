// Building Bullet objects from components, and keeping them in step with the transforms.

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace Engine {
namespace {

constexpr float MIN_EXTENT = 1e-4f;

// A root transform's world values are its local ones: reading those skips building its matrix.
btTransform PoseOf(const Transform& transform) {
  if (!transform.GetParent())
    return btTransform(ToBullet(glm::normalize(transform.GetLocalRotation())), ToBullet(transform.GetLocalPosition()));
  return btTransform(ToBullet(glm::normalize(transform.GetRotation())), ToBullet(transform.GetPosition()));
}

/// Bullet's damping keeps (1 - d)^dt of the speed per step; this gives the v / (1 + drag * dt) rule.
float DampingFor(float drag, float stepSeconds) {
  if (drag <= 0 || stepSeconds <= 0) return 0;
  return 1.0f - std::pow(1.0f + drag * stepSeconds, -1.0f / stepSeconds);
}

btVector3 FactorFor(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                    RigidbodyConstraints z) {
  return {HasConstraint(constraints, x) ? 0.0f : 1.0f, HasConstraint(constraints, y) ? 0.0f : 1.0f,
          HasConstraint(constraints, z) ? 0.0f : 1.0f};
}

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  float smallestHalfExtent;
};

BuiltShape MakeShape(const Collider& collider, const glm::vec3& scale) {
  const glm::vec3 s = glm::max(glm::abs(scale), glm::vec3(MIN_EXTENT));
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    const glm::vec3 half = glm::max(glm::abs(box->GetSize()) * s * 0.5f, glm::vec3(MIN_EXTENT));
    return {std::make_unique<btBoxShape>(ToBullet(half)), std::min({half.x, half.y, half.z})};
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    const float radius = std::max(std::abs(sphere->GetRadius()) * std::max({s.x, s.y, s.z}), MIN_EXTENT);
    return {std::make_unique<btSphereShape>(radius), radius};
  }
  const auto& capsule = static_cast<const CapsuleCollider&>(collider);
  const int axis = static_cast<int>(capsule.GetDirection());
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float radius = std::max(std::abs(capsule.GetRadius()) * across, MIN_EXTENT);
  // Bullet's capsule height is the straight part between the caps.
  const float straight = std::max(std::abs(capsule.GetHeight()) * s[axis] - 2.0f * radius, 0.0f);
  std::unique_ptr<btCollisionShape> shape;
  if (axis == 0)
    shape = std::make_unique<btCapsuleShapeX>(radius, straight);
  else if (axis == 1)
    shape = std::make_unique<btCapsuleShape>(radius, straight);
  else
    shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
  return {std::move(shape), radius};
}

}  // namespace

// ---- pair rules -------------------------------------------------------------------------------------

bool PhysicsImpl::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) {
  const int bitsA = a.getUserIndex(), bitsB = b.getUserIndex();
  // Bullet's default index (-1) marks an object that is none of ours.
  if (bitsA < 0 || bitsB < 0 || (bitsA & bitsB & PartBits::SHAPED) == 0) return false;
  if (a.getUserIndex2() == b.getUserIndex2() && a.getUserIndex3() == b.getUserIndex3()) return false;
  if (!Layers::Collide(bitsA & PartBits::LAYER, bitsB & PartBits::LAYER)) return false;
  // Solid colliders without a dynamic body on either side have nothing to report or resolve.
  return ((bitsA | bitsB) & (PartBits::TRIGGER | PartBits::DYNAMIC)) != 0;
}

bool PhysicsImpl::Heard(const btCollisionObject& a, const btCollisionObject& b) {
  const int either = a.getUserIndex() | b.getUserIndex();
  return (either & PartBits::TRIGGER) == 0 || (either & PartBits::LISTENS) != 0;
}

bool PhysicsImpl::SweepLooksFor(const btCollisionObject& mover, const btCollisionObject& other) {
  const int either = mover.getUserIndex() | other.getUserIndex();
  return (either & PartBits::TRIGGER) != 0 && Heard(mover, other) && PairAllowed(mover, other);
}

void PhysicsImpl::StoreBits(const PhysicsBody& body, BodyPart& part) {
  int bits = body.layer & PartBits::LAYER;
  if (part.trigger) bits |= PartBits::TRIGGER;
  if (part.dynamic) bits |= PartBits::DYNAMIC;
  if (!part.colliders.empty()) bits |= PartBits::SHAPED;
  if (body.listens) bits |= PartBits::LISTENS;
  part.object->setUserIndex(bits);
  part.object->setUserIndex2(static_cast<int>(static_cast<uint32_t>(body.serial)));
  part.object->setUserIndex3(static_cast<int>(static_cast<uint32_t>(body.serial >> 32)));
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto& a = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  return PhysicsImpl::PairAllowed(a, b) && PhysicsImpl::Heard(a, b) && impl.MayMeetThisStep(*proxy0, *proxy1);
}

bool LayerDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
  if (!PhysicsImpl::PairAllowed(*body0, *body1)) return false;
  // Bullet skips a pair whose objects both sleep, since a solid pair keeps its points meanwhile. A trigger
  // pair starts afresh each step, so skipping it would end an overlap that still holds.
  if (((body0->getUserIndex() | body1->getUserIndex()) & PartBits::TRIGGER) != 0)
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
  return btCollisionDispatcher::needsCollision(body0, body1);
}

void LayerDispatcher::ClearPoints(btBroadphasePair& pair) {
  if (!pair.m_algorithm) return;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

// ---- world ------------------------------------------------------------------------------------------

PhysicsImpl::PhysicsImpl(PhysicsWorld& physics)
    : owner(physics),
      dispatcher(&configuration),
      filter(*this),
      world(*this, &dispatcher, &broadphase, &solver, &configuration) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Pairs are made once per step, after every part's bounds and pose are those of the step's end: the
  // filter judges the step's motion, which a pairing at each bounds update would not yet know.
  broadphase.m_deferedcollide = true;
  dispatcher.setNearCallback(&NearCallback);
  // Sleeping and untouched kinematic parts keep their bounds; moved ones are woken, which updates them.
  world.setForceUpdateAllAabbs(false);
  world.setGravity(ToBullet(physics.GetSettings().gravity));
}

PhysicsImpl::~PhysicsImpl() {
  for (auto& body : bodies) {
    for (BodyPart* part : {&body->solid, &body->trigger})
      if (part->object) world.removeRigidBody(part->object.get());
  }
}

void BodyPart::Clear() {
  object.reset();
  top.reset();
  shapes.clear();
  childLocal.clear();
  colliders.clear();
  main = false;
  dynamic = false;
  widened = false;
  sweepThreshold = 0;
}

uint32_t PhysicsImpl::AllocateSlot(Collider& collider) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.push_back(nullptr);
    touching.push_back(0);
  }
  slots[slot] = &collider;
  touching[slot] = 0;
  return slot;
}

PhysicsBody* PhysicsImpl::BodyFor(GameObject& object, bool create) {
  if (auto it = byObject.find(&object); it != byObject.end()) return it->second;
  if (!create) return nullptr;
  std::unique_ptr<PhysicsBody> body;
  if (spareBodies.empty()) {
    body = std::make_unique<PhysicsBody>();
    body->solid.body = body.get();
    body->trigger.body = body.get();
    body->trigger.trigger = true;
  } else {
    body = std::move(spareBodies.back());
    spareBodies.pop_back();
  }
  body->gameObject = &object;
  body->transform = object.GetTransform();
  body->stamp = 0;
  body->layer = 0;
  body->scale = glm::vec3(1.0f);
  body->serial = ++nextSerial;
  body->index = bodies.size();
  PhysicsBody* made = body.get();
  bodies.push_back(std::move(body));
  if (spareNodes.empty()) {
    byObject.emplace(&object, made);
  } else {
    auto node = std::move(spareNodes.back());
    spareNodes.pop_back();
    node.key() = &object;
    node.mapped() = made;
    byObject.insert(std::move(node));
  }
  return made;
}

void PhysicsImpl::DestroyBody(PhysicsBody& body) {
  for (BodyPart* part : {&body.solid, &body.trigger}) {
    RemoveFromWorld(*part);
    part->Clear();
  }
  if (body.rigidbody) body.rigidbody->body = nullptr;
  auto node = byObject.extract(body.gameObject);
  const size_t index = body.index;
  std::unique_ptr<PhysicsBody> gone = std::move(bodies[index]);
  if (index + 1 != bodies.size()) {
    bodies[index] = std::move(bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
  // Shots and effects come and go all the time: their bodies and map entries are kept, lists and all,
  // for the next ones, so that a steady stream of them costs the heap nothing.
  if (spareBodies.size() < SPARE_BODIES_AT_MOST) {
    gone->gameObject = nullptr;
    gone->transform = nullptr;
    gone->rigidbody = nullptr;
    gone->colliders.clear();
    spareBodies.push_back(std::move(gone));
  }
  if (!node.empty() && spareNodes.size() < SPARE_BODIES_AT_MOST) spareNodes.push_back(std::move(node));
}

void PhysicsImpl::Rebuild(PhysicsBody& body) {
  btVector3 velocity(0, 0, 0), angularVelocity(0, 0, 0);
  bool hadDynamics = false;
  if (BodyPart* main = body.Main(); main && main->object) {
    velocity = main->object->getLinearVelocity();
    angularVelocity = main->object->getAngularVelocity();
    hadDynamics = true;
  }
  for (BodyPart* part : {&body.solid, &body.trigger}) {
    RemoveFromWorld(*part);
    part->Clear();
  }
  if (body.rigidbody) body.rigidbody->body = nullptr;
  if (body.colliders.empty() && !body.rigidbody) {
    DestroyBody(body);
    return;
  }
  for (Collider* collider : body.colliders)
    (collider->IsTrigger() ? body.trigger : body.solid).colliders.push_back(collider);
  if (body.rigidbody) {
    BodyPart& main = body.solid.colliders.empty() && !body.trigger.colliders.empty() ? body.trigger : body.solid;
    main.main = true;
    main.dynamic = !body.rigidbody->IsKinematic();
  }

  body.stamp = body.transform->GetChangeStamp();
  body.layer = body.gameObject->GetLayer();
  body.listens = body.gameObject->HasContactListener();
  body.scale = body.transform->GetLossyScale();
  for (BodyPart* part : {&body.solid, &body.trigger})
    if (!part->colliders.empty() || part->main) BuildPart(body, *part);
  if (BodyPart* main = body.Main(); main && main->object) body.rigidbody->body = main->object.get();
  ApplyBodySettings(body);
  if (BodyPart* main = body.Main(); main && hadDynamics && main->IsDynamic()) {
    main->object->setLinearVelocity(velocity);
    main->object->setAngularVelocity(angularVelocity);
  }
}

void PhysicsImpl::BuildPart(PhysicsBody& body, BodyPart& part) {
  float smallest = std::numeric_limits<float>::max();
  for (Collider* collider : part.colliders) {
    BuiltShape built = MakeShape(*collider, body.scale);
    smallest = std::min(smallest, built.smallestHalfExtent);
    part.childLocal.emplace_back(btQuaternion::getIdentity(), ToBullet(collider->GetCenter() * body.scale));
    part.shapes.push_back(std::move(built.shape));
  }
  part.sweepThreshold = part.colliders.empty() ? 0 : smallest;
  btCollisionShape* shape = &emptyShape;
  if (part.shapes.size() == 1 && part.childLocal[0].getOrigin().isZero()) {
    shape = part.shapes[0].get();
  } else if (!part.shapes.empty()) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(part.shapes.size()));
    for (size_t i = 0; i < part.shapes.size(); ++i) compound->addChildShape(part.childLocal[i], part.shapes[i].get());
    part.top = std::move(compound);
    shape = part.top.get();
  }

  const bool dynamic = part.IsDynamic();
  const float mass = dynamic ? body.rigidbody->GetMass() : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    if (part.shapes.empty())
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = PoseOf(*body.transform);
  const PhysicsMaterial* material = part.colliders.empty() ? nullptr : part.colliders.front()->GetMaterial();
  info.m_friction = material ? material->friction : 0.6f;
  info.m_restitution = material ? material->bounciness : 0.0f;
  part.object = std::make_unique<btRigidBody>(info);
  btRigidBody& object = *part.object;
  int flags = object.getCollisionFlags();
  // Bullet marks massless bodies static, which puts them to sleep at once; ours move with their transforms.
  if (!dynamic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  if (part.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  object.setUserPointer(&part);
  StoreBits(body, part);
  object.setInterpolationWorldTransform(info.m_startWorldTransform);
  part.previousPose = info.m_startWorldTransform;
  part.sweepFrom = info.m_startWorldTransform;
  // The broadphase filter decides every pair, so every group meets every mask here.
  world.addRigidBody(part.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // A part Bullet does not move sleeps until its transform moves (Sync wakes it): an awake one has its
  // bounds and its velocity worked out every step, and keeps every body resting on it awake.
  if (!dynamic) object.setActivationState(ISLAND_SLEEPING);
}

void PhysicsImpl::ApplyBodySettings(PhysicsBody& body) {
  BodyPart* main = body.Main();
  if (!main || !main->object || !main->IsDynamic()) return;
  const Rigidbody& rb = *body.rigidbody;
  btRigidBody& object = *main->object;
  const float step = Time::FixedDeltaTime();
  appliedDragStep = step;
  object.setDamping(DampingFor(rb.GetDrag(), step), DampingFor(rb.GetAngularDrag(), step));
  if (rb.GetUseGravity()) {
    object.setFlags(object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    object.setGravity(world.getGravity());
  } else {
    object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    object.setGravity(btVector3(0, 0, 0));
  }
  using C = RigidbodyConstraints;
  object.setLinearFactor(FactorFor(rb.GetConstraints(), C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
  object.setAngularFactor(FactorFor(rb.GetConstraints(), C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
  if (!main->trigger && main->sweepThreshold > 0) {
    // Bullet's own sweep for solid bodies that move further than their size in a step.
    object.setCcdMotionThreshold(main->sweepThreshold);
    object.setCcdSweptSphereRadius(main->sweepThreshold * 0.9f);
  }
  object.activate(true);
}

// ---- transforms -------------------------------------------------------------------------------------

void PhysicsImpl::Sync(bool forStep) {
  if (forStep && appliedDragStep != Time::FixedDeltaTime()) {
    for (auto& body : bodies) ApplyBodySettings(*body);
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    PhysicsBody& body = *bodies[i];
    // A new layer, or a listener added or removed since: the broadphase pairs on both, so the parts' pairs
    // are made afresh from this step.
    const int layer = body.gameObject->GetLayer();
    const bool listens = body.gameObject->HasContactListener();
    if (layer != body.layer || listens != body.listens) {
      body.layer = layer;
      body.listens = listens;
      for (BodyPart* part : {&body.solid, &body.trigger})
        if (part->object) {
          StoreBits(body, *part);
          world.refreshBroadphaseProxy(part->object.get());
          // Bullet's refresh leaves out the contact margin, which a sleeping part would then go without.
          world.updateSingleAabb(part->object.get());
        }
    }
    const uint64_t stamp = body.transform->GetChangeStamp();
    if (stamp != body.stamp) {
      body.stamp = stamp;
      if (body.transform->GetLossyScale() != body.scale) {
        Rebuild(body);
        continue;
      }
      const btTransform pose = PoseOf(*body.transform);
      for (BodyPart* part : {&body.solid, &body.trigger}) {
        if (!part->object) continue;
        btRigidBody& object = *part->object;
        if (!part->IsDynamic() && !object.isActive()) {
          object.setUserIndex(object.getUserIndex() | PartBits::ROUSED);
          roused.push_back(part);
        }
        object.setWorldTransform(pose);
        if (part->IsDynamic()) {
          // A dynamic body set by code is teleported, not swept along the way.
          object.setInterpolationWorldTransform(pose);
          part->previousPose = pose;
        }
        object.activate(true);
        if (!forStep) world.updateSingleAabb(&object);
      }
    }
    BodyPart* main = body.Main();
    if (main && main->IsDynamic()) {
      BodyPart& follower = main == &body.solid ? body.trigger : body.solid;
      if (follower.object && main->object->isActive()) {
        follower.object->setWorldTransform(main->object->getWorldTransform());
        follower.object->activate(true);
        if (!forStep) world.updateSingleAabb(follower.object.get());
      }
    }
    // A sweep starts where the last step left the part, so a move pushed early by SyncTransforms is
    // still swept whole here. A sleeping part Bullet does not move has stood where it is since before
    // the last step: it has nothing to plan.
    if (forStep)
      for (BodyPart* part : {&body.solid, &body.trigger})
        if (part->object && (part->IsDynamic() || part->object->isActive())) PlanSweep(*part);
  }
  if (!roused.empty()) WakeTouchingRoused();
}

void PhysicsImpl::WakeTouchingRoused() {
  // From the last step's touching pairs, which the world keeps in step with what leaves it (Bullet's
  // manifolds may still name a body that has gone since).
  const auto objectOf = [this](uint32_t slot) -> btRigidBody* {
    Collider* collider = slot < slots.size() ? slots[slot] : nullptr;
    PhysicsBody* body = collider ? BodyFor(*collider->GetGameObject(), false) : nullptr;
    return body ? body->solid.object.get() : nullptr;
  };
  for (const PairEntry& pair : pairs) {
    if (pair.removed || !pair.collision) continue;
    btRigidBody* a = objectOf(pair.a);
    btRigidBody* b = objectOf(pair.b);
    if (!a || !b) continue;
    if ((a->getUserIndex() & PartBits::ROUSED) != 0) b->activate();
    if ((b->getUserIndex() & PartBits::ROUSED) != 0) a->activate();
  }
  for (BodyPart* part : roused) part->object->setUserIndex(part->object->getUserIndex() & ~PartBits::ROUSED);
  roused.clear();
}

void PhysicsImpl::RemoveFromWorld(BodyPart& part) {
  if (!part.object) return;
  btRigidBody& leaving = *part.object;
  // Triggers hold nothing up; a part without colliders touches nothing.
  if (!part.trigger && !part.colliders.empty() && leaving.getBroadphaseHandle()) {
    struct Waker final : btBroadphaseAabbCallback {
      const btCollisionObject* self = nullptr;
      bool process(const btBroadphaseProxy* proxy) override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other != self && !other->isStaticOrKinematicObject() && !other->isActive()) other->activate();
        return true;
      }
    } waker;
    waker.self = &leaving;
    const btBroadphaseProxy& proxy = *leaving.getBroadphaseHandle();
    const btVector3 reach(owner.GetSettings().contactOffset, owner.GetSettings().contactOffset,
                          owner.GetSettings().contactOffset);
    broadphase.aabbTest(proxy.m_aabbMin - reach, proxy.m_aabbMax + reach, waker);
  }
  world.removeRigidBody(&leaving);
}

void PhysicsImpl::WriteBack() {
  for (auto& owned : bodies) {
    PhysicsBody& body = *owned;
    BodyPart* main = body.Main();
    if (!main || !main->IsDynamic() || !main->object->isActive()) continue;
    const btTransform& pose = main->object->getWorldTransform();
    body.transform->SetPosition(ToGlm(pose.getOrigin()));
    body.transform->SetRotation(glm::normalize(ToGlm(pose.getRotation())));
    body.stamp = body.transform->GetChangeStamp();
    PlanDynamicSweep(*main);
  }
}

}  // namespace Engine
