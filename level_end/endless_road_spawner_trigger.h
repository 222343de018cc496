#pragma once
// EndlessRoadSpawnerTrigger: the trigger in a level-end road part that asks for the next part when the
// player enters it (wired in content to the part's LevelEndHexGroup.OnGroupAreaTriggerEnter).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/wired_event.h"

namespace CorvalePackages::HighScoreLevelEnding {

class EndlessRoadSpawnerTrigger : public Engine::Component {
 public:
  /// The object tagged "Player" that entered last.
  Engine::Ref<Engine::GameObject> detectedObject;
  Engine::WiredEvent<> onTriggerEnter;

  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(EndlessRoadSpawnerTrigger);
};

}  // namespace CorvalePackages::HighScoreLevelEnding
