#pragma once
// InterstitialHandler: a timed cycle that reports an extra level-started/level-completed pair every
// interstitialCallPeriod seconds of game time, numbered by its own stored counter.

#include "core/singleton.h"
#include "engine/core/routine.h"

enum class InterLogic { ManualTrigger, IncrementalLoop };

class InterstitialHandler : public Corvale::Core::Singleton<InterstitialHandler> {
 public:
  InterLogic interstitialLogic = InterLogic::ManualTrigger;
  int interstitialCallPeriod = 90;  ///< seconds of game time between two pairs

  void Awake() override;
  void Start() override;

  void StopInterCycle();
  static void ShowInterWithOrvekEvents();

  REFLECTED(InterstitialHandler);

 private:
  int interstitialCounter = 90;  ///< seconds left until the next pair
  /// Carried for the advertising side; nothing reads it.
  int interLevelEventNo = 0;
  Engine::RoutineHandle interCycleRoutine;

  void StartInterCycle();
  Engine::Routine InterstitialCycle();
};
