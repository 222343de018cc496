// Contacts: touching pairs read from Bullet, swept parts, the Enter/Stay/Exit diff and the delivery.

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace Engine {
namespace {

// Turns each step's touching collider pairs into Enter, Stay and Exit callbacks. Gather fills the
// raw list from Bullet's manifolds and the sweeps, Diff then sorts it and merges it with the last
// step's pairs, and Deliver sends the result, so they must run in that order. Both the sort and
// the merge rely on one ordering: by key, then trigger before solid. RemoveContacts can cut into a
// delivery when a collider leaves, and the removed and delivered flags on each pair keep the two
// from sending an event twice.
bool Before(uint64_t keyA, bool collisionA, uint64_t keyB, bool collisionB) {
  return keyA != keyB ? keyA < keyB : collisionA < collisionB;
}

}  // namespace

// Contacts with a null collider, a slot of 0 or the same slot twice are dropped. Without a point
// the pair still counts as touching, but carries NO_POINT.
void PhysicsImpl::AddRaw(Collider* first, Collider* second, bool collision, const btManifoldPoint* point,
                         bool firstIsBody0) {
  if (!first || !second) return;
  const uint32_t slotFirst = first->physicsSlot, slotSecond = second->physicsSlot;
  if (slotFirst == 0 || slotSecond == 0 || slotFirst == slotSecond) return;
  const bool swapped = slotFirst > slotSecond;
  // The smaller slot goes in the high half, so both orders of a pair give one key: slots 7 and 3
  // become 0x300000007 either way, and the collider in slot 3 is the pair's a.
  const uint64_t key = swapped ? (uint64_t{slotSecond} << 32) | slotFirst : (uint64_t{slotFirst} << 32) | slotSecond;
  uint32_t pointIndex = RawContact::NO_POINT;
  if (point) {
    ContactPoint contact;
    contact.point = (ToGlm(point->getPositionWorldOnA()) + ToGlm(point->getPositionWorldOnB())) * 0.5f;
    // Bullet's normal points from body1 towards body0; keep it pointing at the pair's first collider.
    glm::vec3 normal = ToGlm(point->m_normalWorldOnB);
    if (!firstIsBody0) normal = -normal;
    contact.normal = swapped ? -normal : normal;
    contact.separation = point->getDistance();
    contact.thisCollider = swapped ? second : first;
    contact.otherCollider = swapped ? first : second;
    // An index rather than a pointer, because rawPoints may reallocate as it grows and Diff
    // reorders raw.
    pointIndex = static_cast<uint32_t>(rawPoints.size());
    rawPoints.push_back(contact);
  }
  raw.push_back(RawContact{key, collision, pointIndex});
}

void PhysicsImpl::Gather() {
  raw.clear();
  rawPoints.clear();
  const PhysicsSettings& settings = owner.GetSettings();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject& first = *manifold->getBody0();
    const btCollisionObject& second = *manifold->getBody1();
    // One trigger among the two parts is enough to make the whole contact a trigger contact.
    const bool collision = ((first.getUserIndex() | second.getUserIndex()) & PartBits::TRIGGER) == 0;
    // Checked again here: a pair the matrix has since switched off keeps its old points until it parts.
    if (PairAllowed(first, second)) {
      const BodyPart* a = PartOf(&first);
      const BodyPart* b = PartOf(&second);
      Collider* lastA = nullptr;
      Collider* lastB = nullptr;
      for (int j = 0; j < count; ++j) {
        const btManifoldPoint& point = manifold->getContactPoint(j);
        // Bullet also keeps points whose shapes are still apart; a pair with nothing but points
        // beyond contactOffset does not count as touching.
        if (point.getDistance() > settings.contactOffset) continue;
        Collider* colliderA = a->ColliderAt(point.m_index0);
        Collider* colliderB = b->ColliderAt(point.m_index1);
        // Only repeats in a row are skipped here; others are merged in Diff.
        if (!collision && colliderA == lastA && colliderB == lastB) continue;  // a trigger needs one point
        lastA = colliderA;
        lastB = colliderB;
        AddRaw(colliderA, colliderB, collision, collision ? &point : nullptr, true);
      }
    }
  }
  // Sweeps append to the same raw list, so they must come after the clear above and before Diff. A
  // pair found by both routes becomes one entry.
  SweepAll();
}

void PhysicsImpl::Diff() {
  std::sort(raw.begin(), raw.end(),
            [](const RawContact& x, const RawContact& y) { return Before(x.key, x.collision, y.key, y.collision); });
  previous.swap(pairs);
  // With the Exit entries gone from the tail, what remains is still in key order, as the merge
  // below needs. A removed pair that touches again finds no match and starts afresh.
  std::erase_if(previous, [](const PairEntry& e) { return e.removed || e.phase == PairEntry::Exit; });
  pairs.clear();
  points.clear();
  exiting.clear();
  std::fill(touching.begin(), touching.end(), 0);

  size_t old = 0;
  for (size_t i = 0; i < raw.size();) {
    PairEntry entry;
    entry.key = raw[i].key;
    entry.collision = raw[i].collision;
    entry.a = static_cast<uint32_t>(entry.key >> 32);
    entry.b = static_cast<uint32_t>(entry.key & 0xffffffffu);
    entry.firstPoint = static_cast<uint32_t>(points.size());
    for (; i < raw.size() && raw[i].key == entry.key && raw[i].collision == entry.collision; ++i)
      if (raw[i].point != RawContact::NO_POINT) points.push_back(rawPoints[raw[i].point]);
    entry.pointCount = static_cast<uint32_t>(points.size()) - entry.firstPoint;
    // Old pairs that sort before the current one were not found this step. With previous 2, 5, 9
    // and raw 5, 7: 2 exits, 5 stays, 7 is new, and 9 exits after the loop.
    while (old < previous.size() && Before(previous[old].key, previous[old].collision, entry.key, entry.collision))
      exiting.push_back(old++);
    if (old < previous.size() && previous[old].key == entry.key && previous[old].collision == entry.collision) {
      entry.phase = PairEntry::Stay;
      // Carried over so that RemoveContacts still knows which sides were told of the Enter.
      entry.deliveredA = previous[old].deliveredA;
      entry.deliveredB = previous[old].deliveredB;
      ++old;
    }
    pairs.push_back(entry);
  }
  while (old < previous.size()) exiting.push_back(old++);
  for (size_t index : exiting) {
    PairEntry entry = previous[index];
    entry.phase = PairEntry::Exit;
    // firstPoint still refers to the last step's points, so a zero count keeps it from being used.
    entry.pointCount = 0;
    pairs.push_back(entry);
  }
  for (const PairEntry& entry : pairs) {
    // Exit entries count too, since RemoveContacts must find those not yet delivered.
    ++touching[entry.a];
    ++touching[entry.b];
  }
}

void PhysicsImpl::Deliver() {
  // The list keeps its size while callbacks run: leaving colliders only flag their pairs.
  const size_t count = pairs.size();
  for (size_t i = 0; i < count; ++i) DeliverPair(i);
}

void PhysicsImpl::DeliverPair(size_t index) {
  // RemoveContacts, called from an earlier callback, has already dealt with this pair.
  if (pairs[index].removed) return;
  Collider* a = slots[pairs[index].a];
  Collider* b = slots[pairs[index].b];
  const bool collision = pairs[index].collision;
  const PairEntry::Phase phase = pairs[index].phase;
  const size_t pointCount = pairs[index].pointCount;
  const ContactPoint* forA = pointCount ? &points[pairs[index].firstPoint] : nullptr;
  if (phase == PairEntry::Exit) {
    // Flagged first, so that a collider leaving during these calls does not send this Exit again.
    pairs[index].removed = true;
    --touching[pairs[index].a];
    --touching[pairs[index].b];
    // The handle is taken before the first call, whose callbacks may destroy b.
    Ref<Collider> second(b);
    Send(phase, collision, a, b, nullptr, 0);
    if (Collider* still = second.Get(); still && Ref<Collider>(a)) Send(phase, collision, still, a, nullptr, 0);
    return;
  }
  // Set before the call: if a leaves inside its own Enter, it can get a matching Exit, while b,
  // not yet told, gets none.
  if (phase == PairEntry::Enter) pairs[index].deliveredA = true;
  Send(phase, collision, a, b, forA, pointCount);
  if (pairs[index].removed) return;
  if (phase == PairEntry::Enter) pairs[index].deliveredB = true;
  // b gets its own copy, with itself as thisCollider and the normal turned towards it.
  flipped.assign(forA, forA + pointCount);
  for (ContactPoint& point : flipped) {
    point.normal = -point.normal;
    std::swap(point.thisCollider, point.otherCollider);
  }
  Send(phase, collision, b, a, flipped.data(), pointCount);
}

void PhysicsImpl::RemoveContacts(uint32_t slot, Collider& leaving) {
  GameObject* own = leaving.GetGameObject();
  // touching holds the slot's unremoved pairs, so the scan ends as soon as the last is flagged.
  for (size_t i = 0; i < pairs.size() && touching[slot] > 0; ++i) {
    if (pairs[i].removed || (pairs[i].a != slot && pairs[i].b != slot)) continue;
    PairEntry& entry = pairs[i];
    // Flagged and uncounted before sending, so a nested removal or the running delivery skips this
    // pair.
    entry.removed = true;
    --touching[entry.a];
    --touching[entry.b];
    const bool leavingIsA = entry.a == slot;
    const bool pending = entry.phase == PairEntry::Exit;  // its Exit was about to be sent anyway
    const bool toLeaving = pending || (leavingIsA ? entry.deliveredA : entry.deliveredB);
    const bool toOther = pending || (leavingIsA ? entry.deliveredB : entry.deliveredA);
    const bool collision = entry.collision;
    Ref<Collider> other(slots[leavingIsA ? entry.b : entry.a]);
    // The leaving side hears of it only when it is merely switched off, not torn down.
    const bool ownListens = own->ActiveInHierarchy() && !own->IsDestroyRequested();
    if (toOther && other) Send(PairEntry::Exit, collision, other.Get(), &leaving, nullptr, 0);
    if (toLeaving && ownListens && other) Send(PairEntry::Exit, collision, &leaving, other.Get(), nullptr, 0);
  }
}

void PhysicsImpl::Send(PairEntry::Phase phase, bool collision, Collider* self, Collider* other,
                       const ContactPoint* contacts, size_t count) {
  GameObject* object = self->GetGameObject();
  // Most objects in a pair have no component that hears it (a road under a zone): nothing to call.
  if (!object->HasContactListener()) return;
  Ref<GameObject> alive(object);
  Ref<Collider> otherAlive(other);
  Collision report;
  if (collision) {
    report.collider = other;
    report.rigidbody = other->GetAttachedRigidbody();
    report.gameObject = other->GetGameObject();
    report.transform = other->GetTransform();
    const Rigidbody* own = self->GetAttachedRigidbody();
    // The other's velocity as seen from self, a missing rigidbody counting as at rest: other at 3
    // and self at 5 along x give -2.
    report.relativeVelocity = (report.rigidbody ? report.rigidbody->GetVelocity() : glm::vec3(0.0f)) -
                              (own ? own->GetVelocity() : glm::vec3(0.0f));
    report.contacts = contacts;
    report.contactCount = count;
  }
  // Index loop with handle checks: a callback may add, remove or destroy components and objects.
  for (size_t i = 0; alive && otherAlive && i < object->Components().size(); ++i) {
    Component* component = object->Components()[i].get();
    if ((component->GetType().hooks & HookContacts) == 0) continue;
    // A throwing callback is logged, and the remaining components still get theirs.
    try {
      if (collision) {
        if (phase == PairEntry::Enter)
          component->OnCollisionEnter(report);
        else if (phase == PairEntry::Stay)
          component->OnCollisionStay(report);
        else
          component->OnCollisionExit(report);
      } else {
        if (phase == PairEntry::Enter)
          component->OnTriggerEnter(other);
        else if (phase == PairEntry::Stay)
          component->OnTriggerStay(other);
        else
          component->OnTriggerExit(other);
      }
    } catch (const std::exception& e) {
      Log::Error("contact callback of {} on '{}' threw: {}", component->GetType().name, object->GetName(), e.what());
    } catch (...) {
      Log::Error("contact callback of {} on '{}' threw", component->GetType().name, object->GetName());
    }
  }
}

}  // namespace Engine
