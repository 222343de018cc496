/*
 * Takes a transportable off the belt when it enters the trigger, tells the listeners and then the
 * object itself, and parks it if it is a barrel pickup that still exists. The object leaves the
 * belt's list before its finished handlers run, because those may destroy it.
 */
#include "conveyor/conveyor_machine.h"

#include "conveyor/conveyor.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "shooting/collectable_barrel.h"
#include "shooting/i_transportable.h"

namespace Corvale::Conveyor {

REFLECT_TYPE(ConveyorMachine) { type.Field("barrelArea", &ConveyorMachine::barrelArea); }

void ConveyorMachine::Start() {
  if (!barrelArea)
    Engine::Log::Warning("ConveyorMachine '{}': no barrelArea is set; it takes objects off the belt and parks nothing",
                         GetGameObject()->GetName());
}

void ConveyorMachine::OnTriggerEnter(Engine::Collider* other) {
  Engine::GameObject* taken = other->GetGameObject();
  auto* transportable = taken->GetComponent<ITransportable>();
  if (!transportable) return;
  if (Conveyor::IsPresent()) Conveyor::I()->RemoveElementFromConveyor(taken->GetTransform());
  if (onTransportableElementTriggered.HasHandlers()) onTransportableElementTriggered.Raise(taken);
  transportable->OnTransportationFinished();
  // Only a pickup can be parked: an area holds pickups, and a voxel block has already gone with its
  // finished event.
  if (taken->IsDestroyRequested() || !taken->GetComponent<CollectableBarrel>()) return;
  // Raised before the area is checked, so a pickup counts even where there is nowhere to park it.
  if (onPickupTaken.HasHandlers()) onPickupTaken.Raise();
  if (barrelArea) barrelArea->AddCollectableBarrelToBarrelArea(taken);
}

}  // namespace Corvale::Conveyor
