// Sweeps: which parts are swept in a step, the broadphase bounds that cover their moves, and the exact
// tests against the candidates the broadphase found for them.

#include "engine/physics/internal/path_queries.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace Engine {
namespace {

/// Gathers the objects whose broadphase bounds meet a box.
struct CandidateCollector final : btBroadphaseAabbCallback {
  explicit CandidateCollector(std::vector<const btCollisionObject*>& into) : found(into) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& found;
};

/// Whether Bullet's convex cast reached the other shape after the start of the move.
struct CastResult final : btCollisionWorld::ConvexResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    // Touching at the start of the move was the previous step's contact, found there.
    if (result.m_hitFraction > 0) hit = true;
    return m_closestHitFraction;
  }
  bool hit = false;
};

bool Holds(const btBroadphaseProxy& proxy, const btVector3& low, const btVector3& high) {
  return proxy.m_aabbMin.x() <= low.x() && proxy.m_aabbMin.y() <= low.y() && proxy.m_aabbMin.z() <= low.z() &&
         proxy.m_aabbMax.x() >= high.x() && proxy.m_aabbMax.y() >= high.y() && proxy.m_aabbMax.z() >= high.z();
}

/// The bounds of a proxy's object at its pose now, with Bullet's contact margin, also while they are widened.
void EndBounds(const btBroadphaseProxy& proxy, btVector3& low, btVector3& high) {
  const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
  if ((object.getUserIndex() & PartBits::SWEPT) != 0 && PartOf(&object)->widened) {
    low = PartOf(&object)->endLow;
    high = PartOf(&object)->endHigh;
  } else {
    low = proxy.m_aabbMin;
    high = proxy.m_aabbMax;
  }
}

/// Neither moved since the pair's narrow phase last ran, if it ever did: a part Bullet does not move
/// sleeps until its transform moves (Sync wakes it), and sleeping dynamic parts do not move either,
/// though one may have fallen asleep in the step it moved in.
bool BothStill(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
  return pair.m_algorithm && !a.isActive() && !b.isActive() &&
         ((a.getUserIndex() | b.getUserIndex()) & PartBits::DYNAMIC) == 0;
}

void ClearSwept(BodyPart& part) {
  part.object->setUserIndex(part.object->getUserIndex() & ~PartBits::SWEPT);
  part.widened = false;
}

}  // namespace

void PhysicsImpl::PlanSweep(BodyPart& part) {
  btRigidBody& object = *part.object;
  const btTransform& now = object.getWorldTransform();
  const float moved = now.getOrigin().distance(part.previousPose.getOrigin());
  // Every part notes where it starts this step, since a mover is swept against the other's motion. Bullet
  // moves dynamic parts during the step, and a move too long to sweep is a teleport: both start here.
  const bool fromHere = part.dynamic || moved > owner.GetSettings().maxSweepDistance;
  part.sweepFrom = fromHere ? now : part.previousPose;
  // A dynamic part's own sweep is planned after the step.
  if (!fromHere && !part.colliders.empty() && moved > part.sweepThreshold) {
    // Only triggers get the wide bounds: longer-lived solid pairs would feed the solver stale points.
    if (part.trigger) object.setUserIndex(object.getUserIndex() | PartBits::SWEPT);
    swept.push_back(&part);
  }
  part.previousPose = now;
}

void PhysicsImpl::PlanDynamicSweep(BodyPart& part) {
  if (part.colliders.empty()) return;
  const float moved = part.object->getWorldTransform().getOrigin().distance(part.previousPose.getOrigin());
  if (moved <= part.sweepThreshold || moved > owner.GetSettings().maxSweepDistance) return;
  part.sweepFrom = part.previousPose;
  part.object->setUserIndex(part.object->getUserIndex() | PartBits::SWEPT);
  swept.push_back(&part);
}

void PhysicsImpl::SweptBounds(const BodyPart& part, btVector3& low, btVector3& high) {
  part.object->getCollisionShape()->getAabb(part.object->getWorldTransform(), low, high);
  ReachBack(part, low, high);
}

void PhysicsImpl::ReachBack(const BodyPart& part, btVector3& low, btVector3& high) {
  const btTransform& from = part.sweepFrom;
  const btTransform& to = part.object->getWorldTransform();
  btVector3 startLow, startHigh;
  part.object->getCollisionShape()->getAabb(from, startLow, startHigh);
  low.setMin(startLow);
  high.setMax(startHigh);
  if (from.getBasis() == to.getBasis()) return;
  // A turning shape reaches past its two end boxes: bound each child by its sphere along its path.
  for (size_t i = 0; i < part.shapes.size(); ++i) {
    btVector3 centre;
    btScalar radius;
    part.shapes[i]->getBoundingSphere(centre, radius);
    const btScalar extent = radius + centre.length();
    const btVector3 a = (from * part.childLocal[i]).getOrigin(), b = (to * part.childLocal[i]).getOrigin();
    btVector3 pathLow = a, pathHigh = a;
    pathLow.setMin(b);
    pathHigh.setMax(b);
    low.setMin(pathLow - btVector3(extent, extent, extent));
    high.setMax(pathHigh + btVector3(extent, extent, extent));
  }
}

void PhysicsImpl::WidenSweptBounds(btCollisionObject& object) {
  BodyPart& part = *PartOf(&object);
  // The margin Bullet gives every object's bounds, so that contacts at the end pose are found as ever.
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  part.endLow = low - margin;
  part.endHigh = high + margin;
  ReachBack(part, low, high);
  broadphase.setAabb(object.getBroadphaseHandle(), low - margin, high + margin, &dispatcher);
  part.widened = true;
}

bool PhysicsImpl::MayMeetThisStep(const btBroadphaseProxy& proxyA, const btBroadphaseProxy& proxyB) const {
  const auto& a = *static_cast<const btCollisionObject*>(proxyA.m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(proxyB.m_clientObject);
  // Bullet moves dynamic bodies after it pairs: where they end up is not known yet.
  if (((a.getUserIndex() | b.getUserIndex()) & PartBits::DYNAMIC) != 0) return true;
  const BodyPart& partA = *PartOf(&a);
  const BodyPart& partB = *PartOf(&b);
  const btTransform& toA = a.getWorldTransform();
  const btTransform& toB = b.getWorldTransform();
  // A turning part reaches past its end boxes; the sweep and the narrow phase judge it.
  if (!(partA.sweepFrom.getBasis() == toA.getBasis()) || !(partB.sweepFrom.getBasis() == toB.getBasis())) return true;
  // Seen from B, A moved by the difference of the two moves: two shots flying side by side stand still.
  const btVector3 relative =
      (toA.getOrigin() - partA.sweepFrom.getOrigin()) - (toB.getOrigin() - partB.sweepFrom.getOrigin());
  btVector3 lowA, highA, lowB, highB;
  EndBounds(proxyA, lowA, highA);
  EndBounds(proxyB, lowB, highB);
  const float reach = owner.GetSettings().contactOffset;
  btVector3 pathLow = lowA - relative, pathHigh = highA - relative;
  pathLow.setMin(lowA);
  pathHigh.setMax(highA);
  return TestAabbAgainstAabb2(pathLow - btVector3(reach, reach, reach), pathHigh + btVector3(reach, reach, reach), lowB,
                              highB);
}

void PhysicsImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const int bitsA = a.getUserIndex(), bitsB = b.getUserIndex();
  // Bullet keeps a point until the shapes drift apart along its normal, which a mover passing straight
  // through a trigger never does: nothing resolves trigger contacts, so a trigger pair's narrow phase
  // starts afresh each time. A trigger pair whose bounds at the end pose do not meet can report nothing:
  // such pairs (all a swept trigger passed, and those the broadphase has yet to drop) skip the narrow
  // phase. So does one of two parts that have not moved since it last ran (a zone and the road it lies
  // on), keeping the points it found then. Solid pairs always run it, so that Bullet retires their points.
  if (bitsA >= 0 && bitsB >= 0 && ((bitsA | bitsB) & PartBits::TRIGGER) != 0) {
    if (BothStill(pair, a, b)) return;
    static_cast<LayerDispatcher&>(dispatcher).ClearPoints(pair);
    btVector3 lowA, highA, lowB, highB;
    EndBounds(*pair.m_pProxy0, lowA, highA);
    EndBounds(*pair.m_pProxy1, lowB, highB);
    if (!TestAabbAgainstAabb2(lowA, highA, lowB, highB)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void SweepingWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    const int bits = object->getUserIndex();
    if (bits >= 0 && (bits & PartBits::SWEPT) != 0)
      impl.WidenSweptBounds(*object);
    else
      updateSingleAabb(object);
  }
}

void PhysicsImpl::SweepAll() {
  sweeps = static_cast<int>(swept.size());
  sweepQueries = 0;
  if (swept.empty()) return;
  // A part whose bounds do not hold its whole move (a solid part moved by code, a course changed within
  // the step, a step Bullet did not take) may be missing pairs in the cache: it asks the broadphase itself.
  queried.clear();
  for (BodyPart* part : swept) {
    bool held = part->widened;
    if (!held && (part->object->getUserIndex() & PartBits::SWEPT) != 0) {
      btVector3 low, high;
      SweptBounds(*part, low, high);
      held = Holds(*part->object->getBroadphaseHandle(), low, high);
    }
    if (!held) {
      ClearSwept(*part);
      queried.push_back(part);
    }
  }
  if (queried.size() < swept.size()) {
    const btBroadphasePairArray& cache = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < cache.size(); ++i) {
      const auto* a = static_cast<const btCollisionObject*>(cache[i].m_pProxy0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(cache[i].m_pProxy1->m_clientObject);
      const int bitsA = a->getUserIndex(), bitsB = b->getUserIndex();
      if (((bitsA | bitsB) & PartBits::SWEPT) == 0) continue;
      // The broadphase parts with pairs lazily: many in the cache no longer meet at all.
      const btBroadphaseProxy& proxyA = *cache[i].m_pProxy0;
      const btBroadphaseProxy& proxyB = *cache[i].m_pProxy1;
      if (!TestAabbAgainstAabb2(proxyA.m_aabbMin, proxyA.m_aabbMax, proxyB.m_aabbMin, proxyB.m_aabbMax) ||
          !SweepLooksFor(*a, *b))
        continue;
      if (bitsA & PartBits::SWEPT) SweepPair(*PartOf(a), *PartOf(b));
      if (bitsB & PartBits::SWEPT) SweepPair(*PartOf(b), *PartOf(a));
    }
  }
  const float reach = owner.GetSettings().contactOffset;
  for (BodyPart* part : queried) {
    btVector3 low, high;
    SweptBounds(*part, low, high);
    candidates.clear();
    CandidateCollector collector(candidates);
    broadphase.aabbTest(low - btVector3(reach, reach, reach), high + btVector3(reach, reach, reach), collector);
    for (const btCollisionObject* other : candidates)
      if (SweepLooksFor(*part->object, *other)) SweepPair(*part, *PartOf(other));
  }
  sweepQueries = static_cast<int>(queried.size());
  for (BodyPart* part : swept) ClearSwept(*part);
  swept.clear();
  queried.clear();
}

void PhysicsImpl::SweepPair(const BodyPart& mover, const BodyPart& other) {
  const btTransform& to = mover.object->getWorldTransform();
  const btTransform& at = other.object->getWorldTransform();
  // Against a part that moved too, what counts is the motion relative to it: the mover starts where it
  // stood in the other's frame at the start of the step, seen from the other's end pose.
  const btTransform from = other.sweepFrom == at ? mover.sweepFrom : at * other.sweepFrom.inverse() * mover.sweepFrom;
  for (size_t i = 0; i < mover.shapes.size(); ++i) {
    const btTransform childFrom = from * mover.childLocal[i];
    const btTransform childTo = to * mover.childLocal[i];
    for (size_t j = 0; j < other.shapes.size(); ++j)
      if (SweepMeets(*mover.shapes[i], childFrom, childTo, *other.object, *other.shapes[j], at * other.childLocal[j]))
        AddRaw(mover.colliders[i], other.colliders[j], false, nullptr, true);
  }
}

bool PhysicsImpl::SweepMeets(const btCollisionShape& moving, const btTransform& from, const btTransform& to,
                             const btCollisionObject& otherObject, const btCollisionShape& other,
                             const btTransform& at) const {
  // Fast movers are nearly always spheres, and triggers boxes or spheres: those are solved exactly here.
  if (moving.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const float reach = static_cast<const btSphereShape&>(moving).getRadius() + owner.GetSettings().contactOffset;
    if (other.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
      return PathEntersSphere(ToGlm(from.getOrigin()), ToGlm(to.getOrigin()), ToGlm(at.getOrigin()),
                              reach + static_cast<const btSphereShape&>(other).getRadius());
    if (other.getShapeType() == BOX_SHAPE_PROXYTYPE)
      return PathEntersBox(ToGlm(at.invXform(from.getOrigin())), ToGlm(at.invXform(to.getOrigin())),
                           ToGlm(static_cast<const btBoxShape&>(other).getHalfExtentsWithMargin()), reach);
  }
  CastResult result;
  btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(&moving), from, to,
                                      const_cast<btCollisionObject*>(&otherObject), &other, at, result, 0);
  return result.hit;
}

}  // namespace Engine
