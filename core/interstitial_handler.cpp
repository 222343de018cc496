/*
 * Counts down in a coroutine and, at zero, reports a level start and completion under a stored
 * number, then begins again. Start launches it in IncrementalLoop mode alone, and StopInterCycle
 * ends it through the kept handle.
 */
#include "core/interstitial_handler.h"

#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"

REFLECT_ENUM(InterLogic,
             {{"ManualTrigger", InterLogic::ManualTrigger}, {"IncrementalLoop", InterLogic::IncrementalLoop}});

REFLECT_TYPE(InterstitialHandler) {
  type.Field("interstitialLogic", &InterstitialHandler::interstitialLogic)
      .Field("interstitialCallPeriod", &InterstitialHandler::interstitialCallPeriod)
      .Method("StopInterCycle", &InterstitialHandler::StopInterCycle)
      .Stored(Keys::INTER_LEVEL_NO, 0, 1e8);
}

void InterstitialHandler::Awake() { Engine::DontDestroyOnLoad(GetGameObject()); }

void InterstitialHandler::Start() {
  if (interstitialLogic == InterLogic::IncrementalLoop) StartInterCycle();
}

void InterstitialHandler::StartInterCycle() {
  // Two running cycles would both lower the shared counter, so an old one is stopped first.
  if (interCycleRoutine) StopRoutine(interCycleRoutine);
  interCycleRoutine = StartRoutine(InterstitialCycle());
}

void InterstitialHandler::StopInterCycle() {
  if (!interCycleRoutine) return;
  StopRoutine(interCycleRoutine);
  // An empty handle turns a second call into a no-op.
  interCycleRoutine = {};
}

Engine::Routine InterstitialHandler::InterstitialCycle() {
  Engine::Log::Warning("Inter counter has begun!");
  interstitialCounter = interstitialCallPeriod;
  for (;;) {
    co_await Engine::WaitForSeconds{1.0f};
    interstitialCounter -= 1;
    // A period of 90 reports after 90 one-second waits; a zero or negative period reports after
    // each wait.
    if (interstitialCounter <= 0) {
      ShowInterWithOrvekEvents();
      interstitialCounter = interstitialCallPeriod;
    }
  }
}

void InterstitialHandler::ShowInterWithOrvekEvents() {
  using Corvale::SaveManager::SaveManager;
  // With nothing stored the first pair is number 1; saving it makes the next one 2.
  const int number = SaveManager::LoadValue<int>(Keys::INTER_LEVEL_NO, 0) + 1;
  Engine::IAnalytics::Current().LevelStarted(number);
  Engine::IAnalytics::Current().LevelCompleted(number);
  SaveManager::SaveValue<int>(Keys::INTER_LEVEL_NO, number);
  Engine::Log::Warning("Inter has been shown! EventNo: {}", number);
}
