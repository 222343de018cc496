/*
 * Advances the object along its local z each frame while isMovementEnabled is set. Awake stores
 * the content speed as decidedMovementSpeed; Start leaves movement off until the swerve controller
 * raises OnGameIsStarted, which runs EnableMovement. Speed and the on/off flag are separate:
 * pausing sets the speed to 0, while SetMovementToggle changes only the flag.
 */
#include "runner/movement_controller.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "feedback/haptic_manager.h"
#include "feedback/sfx_manager.h"
#include "runner/swerve_touch_controller.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

REFLECT_TYPE(MovementController) {
  type.Field("movementSpeed", &MovementController::movementSpeed)
      .Field("playerCollider", &MovementController::playerCollider)
      .Field("bounceAmount", &MovementController::bounceAmount)
      .Field("bounceDuration", &MovementController::bounceDuration)
      .Field("bounceSoundIndex", &MovementController::bounceSoundIndex)
      .Method("SetMovementToggle", &MovementController::SetMovementToggle)
      .Method("SetMovementSpeed", &MovementController::SetMovementSpeed)
      .Method("SetDefaultSpeed", &MovementController::SetDefaultSpeed)
      .Method("ResetMovementSpeed", &MovementController::ResetMovementSpeed)
      .Method("IncreaseSpeed", &MovementController::IncreaseSpeed)
      .Method("MovementPauseToggle", &MovementController::MovementPauseToggle)
      .Method("PlayerBounceBackAnim", &MovementController::PlayerBounceBackAnim);
}

void MovementController::Awake() {
  decidedMovementSpeed = movementSpeed;
  swerveTouchController = SwerveTouchController::I();
}

void MovementController::OnEnable() {
  // Needs Awake to have fetched the controller first. OnDisable removes the same binding, so a
  // disabled runner does not hear the start.
  if (swerveTouchController) swerveTouchController->OnGameIsStarted.Add({this, &MovementController::EnableMovement});
}

void MovementController::OnDisable() {
  if (swerveTouchController) swerveTouchController->OnGameIsStarted.Remove({this, &MovementController::EnableMovement});
}

void MovementController::Start() { isMovementEnabled = false; }

void MovementController::Update() {
  if (!isMovementEnabled) return;
  // At speed 10 a frame of 0.02 s moves 0.2 units, so the pace does not depend on the frame rate.
  GetTransform()->Translate({0.0f, 0.0f, movementSpeed * Engine::Time::DeltaTime()}, Engine::Space::Self);
}

void MovementController::EnableMovement() {
  // A speed set before the start is dropped here in favour of the base.
  movementSpeed = decidedMovementSpeed;
  isMovementEnabled = true;
}

void MovementController::DisableMovement() { isMovementEnabled = false; }

void MovementController::SetMovementToggle(bool status) { isMovementEnabled = status; }

void MovementController::SetMovementSpeed(float targetVal) { movementSpeed = targetVal; }

void MovementController::SetDefaultSpeed() { movementSpeed = decidedMovementSpeed; }

void MovementController::ResetMovementSpeed() { movementSpeed = decidedMovementSpeed; }

// With a base of 8, calls with 3 and then 2 give 11 and then 10.
void MovementController::IncreaseSpeed(float targetVal) { movementSpeed = decidedMovementSpeed + targetVal; }

void MovementController::MovementPauseToggle(bool isPauseEnabled) {
  // Resuming goes to the base speed, so an earlier IncreaseSpeed does not survive a pause.
  movementSpeed = isPauseEnabled ? 0.0f : decidedMovementSpeed;
  if (swerveTouchController) swerveTouchController->TouchControlToggle(!isPauseEnabled);
}

void MovementController::PlayerBounceBackAnim() {
  HapticManager::I()->Haptic("BounceBack");
  if (bounceSoundIndex >= 0) SFXManager::I()->PlayClipAtPointWithIndex(bounceSoundIndex);
  if (playerCollider) playerCollider->SetEnabled(false);
  // The tween writes the local z from its start, so it overrides the forward advance while it runs.
  Engine::Ref<Engine::Collider> collider = playerCollider;
  // Relative: with bounceAmount 5, a runner at local z 40 ends at 35. The callback holds its own
  // collider reference and checks it, as the collider may be gone by then.
  Engine::Tweens::LocalMoveZ(GetTransform(), -bounceAmount, bounceDuration).SetRelative().OnComplete([collider] {
    if (collider) collider->SetEnabled(true);
  });
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
