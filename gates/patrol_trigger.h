#pragma once
// PatrolTrigger: the start trigger of a one-shot patrol mover. It fires once, for the first collider
// of its layers; the designer wires the event to the mover's StartMovement.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/wired_event.h"

namespace CorvalePackages::IncrementalGate {

class PatrolTrigger : public Engine::Component {
 public:
  /// Bit n set: colliders on layer n start the move.
  int32_t triggerLayers = 0;
  Engine::WiredEvent<> onPatrolColliderTrigger;

  /// Bit `layer` (taken modulo 32) of `mask` is set.
  static bool IsLayerMaskContainsLayer(int32_t mask, int layer);

  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(PatrolTrigger);
};

}  // namespace CorvalePackages::IncrementalGate
