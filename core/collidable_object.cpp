/*
 * Relays physics contacts to wired events, storing the other object before each event so that
 * handlers can read it. Trigger and collision callbacks share the one field, and the stay
 * callbacks refresh it without raising anything.
 */
#include "core/collidable_object.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

REFLECT_TYPE(CollidableObject) {
  type.Field("CollidedObject", &CollidableObject::CollidedObject)
      .Field("isCollision", &CollidableObject::isCollision)
      .Field("FunctionOnTriggerEnter", &CollidableObject::FunctionOnTriggerEnter)
      .Field("FunctionOnCollisionEnter", &CollidableObject::FunctionOnCollisionEnter);
}

void CollidableObject::Start() {
  auto* collider = GetComponent<Engine::Collider>();
  if (!collider) {
    Engine::Log::Warning("CollidableObject on '{}' has no collider to relay", GetName());
    return;
  }
  // The flag is read only here, so changing isCollision after the first frame does not alter the
  // collider.
  collider->SetIsTrigger(!isCollision);
}

void CollidableObject::OnTriggerEnter(Engine::Collider* other) {
  CollidedObject = other->GetGameObject();
  FunctionOnTriggerEnter.Invoke();
}

void CollidableObject::OnTriggerStay(Engine::Collider* other) { CollidedObject = other->GetGameObject(); }

// Clears the field whichever object left; if another is still inside, its next stay callback fills
// it again.
void CollidableObject::OnTriggerExit(Engine::Collider*) { CollidedObject = nullptr; }

void CollidableObject::OnCollisionEnter(const Engine::Collision& collision) {
  CollidedObject = collision.gameObject;
  FunctionOnCollisionEnter.Invoke();
}

void CollidableObject::OnCollisionStay(const Engine::Collision& collision) { CollidedObject = collision.gameObject; }
