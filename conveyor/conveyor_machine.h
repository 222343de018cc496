#pragma once
// ConveyorMachine: stands on the belt and takes off whatever rides into its trigger. A barrel pickup is
// parked in the machine's barrel area; anything else (a voxel block) is only finished there.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "shooting/barrel_area.h"

namespace Corvale::Conveyor {

class ConveyorMachine : public Engine::Component {
 public:
  /// Where pickups taken off are parked; without one the machine still takes objects off.
  Engine::Ref<BarrelArea> barrelArea;
  /// Raised with each object taken off.
  Engine::Event<Engine::GameObject*> onTransportableElementTriggered;
  /// Raised by any machine for each barrel pickup it takes off (the run report counts them).
  static inline Engine::WorldEvent<> onPickupTaken;

  void Start() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(ConveyorMachine);
};

}  // namespace Corvale::Conveyor
