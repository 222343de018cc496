#pragma once
// Shared scene pieces for the physics suites: a fresh world with named layers, a contact journal and
// helpers that build colliders, bodies and movers.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

/// Every contact callback of every recorder, in delivery order: "receiver Enter other".
inline std::vector<std::string> contactJournal;

class ContactRecorder : public Component {
 public:
  int enters = 0, stays = 0, exits = 0;
  Collision lastCollision;
  std::vector<ContactPoint> lastContacts;

  void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other, enters); }
  void OnTriggerStay(Collider* other) override { Note("TriggerStay", other, stays); }
  void OnTriggerExit(Collider* other) override { Note("TriggerExit", other, exits); }
  void OnCollisionEnter(const Collision& c) override { NoteCollision("CollisionEnter", c, enters); }
  void OnCollisionStay(const Collision& c) override { NoteCollision("CollisionStay", c, stays); }
  void OnCollisionExit(const Collision& c) override { NoteCollision("CollisionExit", c, exits); }

 private:
  void Note(const char* what, Collider* other, int& counter) {
    ++counter;
    contactJournal.push_back(GetName() + " " + what + " " + other->GetName());
  }
  void NoteCollision(const char* what, const Collision& c, int& counter) {
    lastCollision = c;
    lastContacts.assign(c.contacts, c.contacts + c.contactCount);
    Note(what, c.collider, counter);
  }
};

/// Names parameterised cases after their `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return info.param.name;
  }
};

class PhysicsTest : public WorldTest {
 protected:
  static constexpr float STEP = 0.02f;

  PhysicsTest() {
    Layers::Reset();
    Layers::SetName(8, "Player");
    Layers::SetName(9, "Ground");
    Layers::SetName(10, "VoxelDestroyer");
    Layers::SetName(11, "IgnoreProjectile");
    Layers::SetName(12, "Projectile");
    Layers::SetCollide(12, 11, false);
    contactJournal.clear();
  }
  ~PhysicsTest() override { Layers::Reset(); }

  /// Runs `count` frames of exactly one fixed step each.
  void Steps(int count) { Frames(count, STEP); }

  static GameObject* Object(const std::string& name, const glm::vec3& position, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    return object;
  }
  static BoxCollider* Box(GameObject* object, const glm::vec3& size, bool trigger = false) {
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  static SphereCollider* Sphere(GameObject* object, float radius, bool trigger = false) {
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return sphere;
  }
  static Rigidbody* Body(GameObject* object, bool kinematic, bool gravity = true) {
    auto* body = object->AddComponent<Rigidbody>();
    body->SetIsKinematic(kinematic);
    body->SetUseGravity(gravity);
    return body;
  }
  static ContactRecorder* Record(GameObject* object) { return object->AddComponent<ContactRecorder>(); }

  /// A listener that came to a standing overlap hears it begin and stay, and end once `mover` leaves.
  void ExpectHeardUntilItLeaves(const ContactRecorder* heard, GameObject* mover) {
    Steps(2);
    EXPECT_EQ(heard->enters, 1);
    EXPECT_EQ(heard->stays, 1);
    mover->GetTransform()->SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(heard->exits, 1);
  }
};

}  // namespace Engine::Testing
