/*
 * Tweens patrolObj between two markers, each finished leg of a loop starting the next from its
 * completion callback. Start settles the trigger and markers first, then sets a loop going at
 * once; a one-shot mover waits for an outside call to StartMovement. Clearing isMovementEnabled
 * lets the current leg finish but blocks the next.
 */
#include "gates/patrol_object.h"

#include "engine/tween/tweens.h"

namespace CorvalePackages::IncrementalGate {

REFLECT_TYPE(PatrolObject) {
  type.Field("isMovementEnabled", &PatrolObject::isMovementEnabled)
      .Field("isPatrolLoopEnabled", &PatrolObject::isPatrolLoopEnabled)
      .Field("beginPatrolFromSelfPos", &PatrolObject::beginPatrolFromSelfPos)
      .Field("patrolTrigger", &PatrolObject::patrolTrigger)
      .Field("patrolSpeed", &PatrolObject::patrolSpeed)
      .Field("patrolObj", &PatrolObject::patrolObj)
      .Field("patrolBeginTr", &PatrolObject::patrolBeginTr)
      .Field("patrolEndTr", &PatrolObject::patrolEndTr)
      .Field("beginRef", &PatrolObject::beginRef)
      .Field("endRef", &PatrolObject::endRef)
      .Field("onMoveStarted", &PatrolObject::onMoveStarted)
      .Field("onMoveLoopStepCompleted", &PatrolObject::onMoveLoopStepCompleted)
      .Field("onMoveStopped", &PatrolObject::onMoveStopped)
      .Method("StartMovement", &PatrolObject::StartMovement)
      .Method("KillPatrolAnims", &PatrolObject::KillPatrolAnims);
}

void PatrolObject::Start() {
  SetRefEnables();
  if (isPatrolLoopEnabled) StartMovement();
}

void PatrolObject::SetRefEnables() {
  // Derived from the loop flag, so a value set in content is overwritten.
  beginPatrolFromSelfPos = !isPatrolLoopEnabled;
  if (isPatrolLoopEnabled) {
    if (patrolTrigger) patrolTrigger->SetActive(false);
  } else {
    if (patrolBeginTr && patrolObj) patrolBeginTr->SetLocalPosition(patrolObj->GetLocalPosition());
    if (patrolTrigger) patrolTrigger->SetActive(isMovementEnabled);
  }
  for (Engine::Transform* marker : {beginRef.Get(), endRef.Get()}) {
    if (marker && marker->GetGameObject()->ActiveSelf()) marker->GetGameObject()->SetActive(false);
  }
}

void PatrolObject::StartMovement() {
  if (!isMovementEnabled) return;
  if (patrolTrigger) patrolTrigger->SetActive(false);
  const bool wasToggled = patrolToggle;
  patrolToggle = !patrolToggle;
  // A loop's first call finds the toggle false and heads for the begin marker, the second for the
  // end marker; a one-shot heads for the end every time.
  Engine::Transform* targetTr = (!isPatrolLoopEnabled || wasToggled) ? patrolEndTr.Get() : patrolBeginTr.Get();
  if (!isMoveStarted) {
    isMoveStarted = true;
    onMoveStarted.Invoke();
  }
  if (!patrolObj || !targetTr) return;
  // Speed-based, so patrolSpeed is a rate: 12 units at speed 6 take 2 seconds.
  Engine::Tweens::LocalMove(patrolObj, targetTr->GetLocalPosition(), patrolSpeed)
      .SetSpeedBased()
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self = Engine::Ref<PatrolObject>(this)] {
        if (!self) return;
        if (self->isPatrolLoopEnabled) {
          // Runs before the step event, so a listener that calls KillPatrolAnims stops the new
          // leg.
          self->StartMovement();
          self->onMoveLoopStepCompleted.Invoke();
        } else {
          self->onMoveStopped.Invoke();
        }
      });
}

// The toggle and isMoveStarted stay as they are, so a later StartMovement does not raise
// onMoveStarted again.
void PatrolObject::KillPatrolAnims() {
  if (patrolObj) Engine::Tweens::Kill(patrolObj);
}

}  // namespace CorvalePackages::IncrementalGate
