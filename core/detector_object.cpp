/*
 * Turns each phase of a trigger contact or collision into a wired event. Enter and stay callbacks
 * store the other object first and exit callbacks clear it first, so handlers always see the field
 * already updated. Both kinds of contact share that field.
 */
#include "core/detector_object.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

REFLECT_TYPE(DetectorObject) {
  type.Field("detectedObject", &DetectorObject::detectedObject)
      .Field("isCollision", &DetectorObject::isCollision)
      .Field("onTriggerEnter", &DetectorObject::onTriggerEnter)
      .Field("onTriggerStay", &DetectorObject::onTriggerStay)
      .Field("onTriggerExit", &DetectorObject::onTriggerExit)
      .Field("onCollisionEnter", &DetectorObject::onCollisionEnter)
      .Field("onCollisionStay", &DetectorObject::onCollisionStay)
      .Field("onCollisionExit", &DetectorObject::onCollisionExit);
}

void DetectorObject::Awake() {
  auto* collider = GetComponent<Engine::Collider>();
  if (!collider) {
    Engine::Log::Warning("DetectorObject on '{}' has no collider to relay", GetName());
    return;
  }
  // The flag is read only at this point, so it must have its value before Awake runs.
  collider->SetIsTrigger(!isCollision);
}

void DetectorObject::OnTriggerEnter(Engine::Collider* other) {
  detectedObject = other->GetGameObject();
  onTriggerEnter.Invoke();
}

void DetectorObject::OnTriggerStay(Engine::Collider* other) {
  detectedObject = other->GetGameObject();
  onTriggerStay.Invoke();
}

void DetectorObject::OnTriggerExit(Engine::Collider*) {
  // Cleared whichever object left: with two inside, one leaving empties the field until the
  // other's next stay callback.
  detectedObject = nullptr;
  onTriggerExit.Invoke();
}

void DetectorObject::OnCollisionEnter(const Engine::Collision& collision) {
  detectedObject = collision.gameObject;
  onCollisionEnter.Invoke();
}

void DetectorObject::OnCollisionStay(const Engine::Collision& collision) {
  detectedObject = collision.gameObject;
  onCollisionStay.Invoke();
}

void DetectorObject::OnCollisionExit(const Engine::Collision&) {
  // Handlers of the exit event find the field null, so they cannot learn from it which object has
  // gone.
  detectedObject = nullptr;
  onCollisionExit.Invoke();
}
