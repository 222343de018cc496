#pragma once
// PatrolObject: moves one object between two marker positions (local to a shared parent) at a fixed
// speed, either back and forth for ever or once, from where it stands to the end marker, when its
// trigger is entered. Gates and enemies carry one and stop it when they go.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/wired_event.h"

namespace CorvalePackages::IncrementalGate {

class PatrolObject : public Engine::Component {
 public:
  bool isMovementEnabled = false;
  /// Back and forth for ever; otherwise one move to the end marker when the trigger fires.
  bool isPatrolLoopEnabled = false;
  /// Set on the first frame: the one-shot move begins where the object stands.
  bool beginPatrolFromSelfPos = false;
  Engine::Ref<Engine::GameObject> patrolTrigger;
  /// Local units per second.
  float patrolSpeed = 6;
  Engine::Ref<Engine::Transform> patrolObj;
  Engine::Ref<Engine::Transform> patrolBeginTr;
  Engine::Ref<Engine::Transform> patrolEndTr;
  /// Markers that only help the designer place the route; hidden in play.
  Engine::Ref<Engine::Transform> beginRef;
  Engine::Ref<Engine::Transform> endRef;
  Engine::WiredEvent<> onMoveStarted;
  Engine::WiredEvent<> onMoveLoopStepCompleted;
  Engine::WiredEvent<> onMoveStopped;

  void StartMovement();
  void KillPatrolAnims();
  bool IsMovementEnabled() const { return isMovementEnabled; }
  void SetRefEnables();

  void Start() override;

  REFLECTED(PatrolObject);

 private:
  /// Where the next loop leg goes: false the begin marker, true the end marker.
  bool patrolToggle = false;
  /// onMoveStarted is raised once.
  bool isMoveStarted = false;
};

}  // namespace CorvalePackages::IncrementalGate
