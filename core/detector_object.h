#pragma once
// DetectorObject: a contact relay that remembers what touched it last and raises a designer-wired event
// for every phase of a trigger contact or a collision.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/wired_event.h"

class DetectorObject : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> detectedObject;
  /// False: the collider is made a trigger on creation; true: it stays solid.
  bool isCollision = false;
  Engine::WiredEvent<> onTriggerEnter, onTriggerStay, onTriggerExit;
  Engine::WiredEvent<> onCollisionEnter, onCollisionStay, onCollisionExit;

  void Awake() override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerStay(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnCollisionStay(const Engine::Collision& collision) override;
  void OnCollisionExit(const Engine::Collision& collision) override;

  REFLECTED(DetectorObject);
};
