/*
 * Covers a belt trip from end to end: DummyCharacter's contact starts it, the machine's event
 * reports its end to ConveyorMachineTest, and TransportableTest then destroys the object. The
 * machine raises its event before it finishes the object, so the logger can still read the name.
 */
#include "conveyor/sample_components.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "shooting/i_transportable.h"

namespace Corvale::Conveyor {

REFLECT_TYPE(ConveyorMachineTest) { type.Field("connectedMachine", &ConveyorMachineTest::connectedMachine); }
REFLECT_TYPE(TransportableTest) {
  type.Method("OnTransportationFinished", &TransportableTest::OnTransportationFinished);
}
REFLECT_TYPE(DummyCharacter) { type.Field("movementSpeed", &DummyCharacter::movementSpeed); }

void ConveyorMachineTest::OnEnable() {
  if (connectedMachine)
    connectedMachine->onTransportableElementTriggered.Add(
        {this, &ConveyorMachineTest::OnTransportableElementTriggered});
}

void ConveyorMachineTest::OnDisable() {
  if (connectedMachine)
    connectedMachine->onTransportableElementTriggered.Remove(
        {this, &ConveyorMachineTest::OnTransportableElementTriggered});
}

void ConveyorMachineTest::OnTransportableElementTriggered(Engine::GameObject* element) {
  Engine::Log::Warning("Transportable element '{}' has been proceed", element->GetName());
}

void TransportableTest::OnTransportationFinished() { Engine::Destroy(GetGameObject()); }

void DummyCharacter::Update() {
  // Self space makes z the walker's own forward axis; at speed 7 a 0.02 s frame moves it 0.14
  // units.
  GetTransform()->Translate(glm::vec3(0, 0, movementSpeed * Engine::Time::DeltaTime()), Engine::Space::Self);
}

void DummyCharacter::OnTriggerEnter(Engine::Collider* other) {
  if (auto* transportable = other->GetGameObject()->GetComponent<ITransportable>()) transportable->MoveToConveyor();
}

}  // namespace Corvale::Conveyor
