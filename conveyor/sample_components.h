#pragma once
// Small components for trying the belt out in a scene of its own (scenes/conveyor_sample.scene.json):
// a logger on a machine, a transportable that removes itself when it is finished, and a walker that
// puts on the belt whatever it bumps into.

#include "conveyor/conveyor_machine.h"
#include "engine/core/component.h"

namespace Corvale::Conveyor {

/// Logs every object its machine takes off the belt.
class ConveyorMachineTest : public Engine::Component {
 public:
  Engine::Ref<ConveyorMachine> connectedMachine;

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(ConveyorMachineTest);

 private:
  void OnTransportableElementTriggered(Engine::GameObject* element);
};

/// Bound in content to an element's onTransportationFinished: the object goes.
class TransportableTest : public Engine::Component {
 public:
  void OnTransportationFinished();

  REFLECTED(TransportableTest);
};

/// Walks along its own forward axis and puts every transportable it touches on the belt.
class DummyCharacter : public Engine::Component {
 public:
  float movementSpeed = 7;

  void Update() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(DummyCharacter);
};

}  // namespace Corvale::Conveyor
