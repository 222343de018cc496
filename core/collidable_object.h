#pragma once
// CollidableObject: a contact relay. It remembers what touched it last and raises designer-wired events
// on trigger entry and on the start of a collision.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/wired_event.h"

class CollidableObject : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> CollidedObject;
  /// False: the collider is made a trigger on the first frame; true: it stays solid.
  bool isCollision = false;
  Engine::WiredEvent<> FunctionOnTriggerEnter;
  Engine::WiredEvent<> FunctionOnCollisionEnter;

  void Start() override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerStay(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnCollisionStay(const Engine::Collision& collision) override;

  REFLECTED(CollidableObject);
};
