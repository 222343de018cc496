#pragma once
// NarrowAreaDetector: the trigger at the entry or the exit of a narrow stretch. It remembers what entered
// and raises the designer-wired event that tells the narrow stretch.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/wired_event.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class NarrowAreaDetector : public Engine::Component {
 public:
  /// The object whose collider last entered the trigger.
  Engine::Ref<Engine::GameObject> detectedObject;
  /// Bound to NarrowArea.NarrowAreaOnEnter or NarrowAreaOnExit with this detector as argument.
  Engine::WiredEvent<> onTriggerEnter;

  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(NarrowAreaDetector);
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
