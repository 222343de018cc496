#pragma once
// MovementController: moves the runner forward along its own axis while movement is on, holds the base
// speed that every reset returns to, and plays the bounce-back when something pushes the runner back.

#include "core/singleton.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class SwerveTouchController;

class MovementController : public Corvale::Core::Singleton<MovementController> {
 public:
  // Designer settings.
  /// World units per second; the value set in content becomes the base speed on creation.
  float movementSpeed = 0;
  /// Switched off while a bounce-back runs, so that the obstacle is not touched again.
  Engine::Ref<Engine::Collider> playerCollider;
  /// Local units of one bounce-back.
  float bounceAmount = 5;
  float bounceDuration = 0.65f;
  /// Sound list index played with each bounce-back; -1 for none.
  int bounceSoundIndex = -1;

  void SetMovementToggle(bool status);
  void SetMovementSpeed(float targetVal);
  void SetDefaultSpeed();
  void ResetMovementSpeed();
  /// Base speed plus `targetVal`; never cumulative.
  void IncreaseSpeed(float targetVal);
  /// Holds the runner still (speed 0) and switches touch input off, or restores both; movement stays on.
  void MovementPauseToggle(bool isPauseEnabled);
  void PlayerBounceBackAnim();

  float GetDecidedMovementSpeed() const { return decidedMovementSpeed; }
  float GetBounceDuration() const { return bounceDuration; }
  float GetMovementSpeed() const { return movementSpeed; }
  bool IsMovementEnabled() const { return isMovementEnabled; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  REFLECTED(MovementController);

 private:
  void EnableMovement();
  void DisableMovement();

  bool isMovementEnabled = false;
  float decidedMovementSpeed = 0;
  Engine::Ref<SwerveTouchController> swerveTouchController;
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
