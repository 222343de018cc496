/*
 * Raises an event when a collider on an accepted layer enters, after disabling its own collider so
 * that it does not fire again.
 */
#include "gates/patrol_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace CorvalePackages::IncrementalGate {

REFLECT_TYPE(PatrolTrigger) {
  type.Field("triggerLayers", &PatrolTrigger::triggerLayers)
      .Field("onPatrolColliderTrigger", &PatrolTrigger::onPatrolColliderTrigger);
}

bool PatrolTrigger::IsLayerMaskContainsLayer(int32_t mask, int layer) {
  // Negative layers wrap like the bit index of a 32-bit shift would.
  const int bit = ((layer % 32) + 32) % 32;
  // The unsigned cast makes bit 31 an ordinary bit; layer 33 reads bit 1 and layer -1 reads bit
  // 31.
  return (static_cast<uint32_t>(mask) >> bit & 1u) != 0;
}

void PatrolTrigger::OnTriggerEnter(Engine::Collider* other) {
  // Other layers return before the collider is disabled, so they leave the trigger armed.
  if (!IsLayerMaskContainsLayer(triggerLayers, other->GetGameObject()->GetLayer())) return;
  if (auto* own = GetComponent<Engine::Collider>()) own->SetEnabled(false);
  onPatrolColliderTrigger.Invoke();
}

}  // namespace CorvalePackages::IncrementalGate
