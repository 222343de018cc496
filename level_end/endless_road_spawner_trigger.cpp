/*
 * Records an entering object tagged as the player and raises an event, ignoring everything else.
 */
#include "level_end/endless_road_spawner_trigger.h"

#include "core/keys.h"
#include "engine/physics/collider.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(EndlessRoadSpawnerTrigger) {
  type.Field("detectedObject", &EndlessRoadSpawnerTrigger::detectedObject)
      .Field("onTriggerEnter", &EndlessRoadSpawnerTrigger::onTriggerEnter);
}

void EndlessRoadSpawnerTrigger::OnTriggerEnter(Engine::Collider* other) {
  Engine::GameObject* entered = other->GetGameObject();
  if (entered->GetTag() != Keys::TAG_PLAYER) return;
  // Stored before the event so that listeners can read it. The trigger stays active, so a later
  // entry raises the event again.
  detectedObject = entered;
  onTriggerEnter.Invoke();
}

}  // namespace CorvalePackages::HighScoreLevelEnding
