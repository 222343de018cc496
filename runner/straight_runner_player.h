#pragma once
// StraightRunnerPlayer: the runner's reaction to the start of the game and to the finish line: it stops
// the forward movement and the touch input when the level ends.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class DetectorObject;

namespace CorvalePackages::StraightRunnerStarterSetup {

class MovementController;
class SwerveTouchController;

class StraightRunnerPlayer : public Engine::Component {
 public:
  /// Bound by the designer to the enter event of a DetectorObject on the runner.
  void OnPlayerTriggerEnter(DetectorObject* detector);
  void OnGameStarted();
  void OnLevelCompleted();
  void OnLevelFailed();
  void OnGameStopped();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(StraightRunnerPlayer);

 private:
  Engine::Ref<MovementController> movementController;
  Engine::Ref<SwerveTouchController> swerveTouchController;
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
