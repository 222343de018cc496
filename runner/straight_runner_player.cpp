/*
 * Listens for the start of the game while enabled and shuts the runner down at its end. A detected
 * finish object leads to OnLevelCompleted, which, like OnLevelFailed, goes through OnGameStopped,
 * the one place that switches off movement and touch.
 */
#include "runner/straight_runner_player.h"

#include "core/detector_object.h"
#include "core/keys.h"
#include "engine/core/log.h"
#include "runner/movement_controller.h"
#include "runner/swerve_touch_controller.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

REFLECT_TYPE(StraightRunnerPlayer) {
  type.Method("OnPlayerTriggerEnter", &StraightRunnerPlayer::OnPlayerTriggerEnter)
      .Method("OnLevelCompleted", &StraightRunnerPlayer::OnLevelCompleted)
      .Method("OnLevelFailed", &StraightRunnerPlayer::OnLevelFailed)
      .Method("OnGameStopped", &StraightRunnerPlayer::OnGameStopped);
}

void StraightRunnerPlayer::Awake() {
  // Both references must be set before OnEnable, which subscribes through the second and skips the
  // subscription if it is null.
  movementController = GetComponent<MovementController>();
  swerveTouchController = SwerveTouchController::I();
}

void StraightRunnerPlayer::OnEnable() {
  if (swerveTouchController)
    swerveTouchController->OnGameIsStarted.Add({this, &StraightRunnerPlayer::OnGameStarted});
}

void StraightRunnerPlayer::OnDisable() {
  // Names the same object and method as the Add in OnEnable, so that disabling and enabling again
  // does not leave two subscriptions.
  if (swerveTouchController)
    swerveTouchController->OnGameIsStarted.Remove({this, &StraightRunnerPlayer::OnGameStarted});
}

void StraightRunnerPlayer::OnGameStarted() { Engine::Log::Warning("The Game Has Started!"); }

void StraightRunnerPlayer::OnPlayerTriggerEnter(DetectorObject* detector) {
  if (!detector || !detector->detectedObject) return;
  if (detector->detectedObject->CompareTag(Keys::TAG_FINISH)) OnLevelCompleted();
}

void StraightRunnerPlayer::OnLevelCompleted() {
  OnGameStopped();
  Engine::Log::Warning("Player On Level Completed!");
}

void StraightRunnerPlayer::OnLevelFailed() { OnGameStopped(); }

void StraightRunnerPlayer::OnGameStopped() {
  Engine::Log::Warning("Player On Level Stopped.");
  // Each controller is tested by itself, so a missing one does not keep the other running.
  if (movementController) movementController->SetMovementToggle(false);
  if (swerveTouchController) swerveTouchController->TouchControlToggle(false);
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
