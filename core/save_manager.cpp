/*
 * Restores the level counters when the object awakes, writes them back when the application quits,
 * and stores usage figures on request. The counters live in the active level manager, whose
 * LoadValues and SaveValues do the actual work; without one, a warning is logged and nothing else
 * happens. The usage figures are fields of this class, and each group is written only when its own
 * save method is called, not on quitting.
 */
#include "core/save_manager.h"

#include "core/keys.h"
#include "core/level_manager.h"
#include "engine/core/log.h"

namespace Corvale::SaveManager {

REFLECT_TYPE(SaveManager) {
  type.Field("watchedInterCount", &SaveManager::watchedInterCount)
      .Field("watchedRewardedCount", &SaveManager::watchedRewardedCount)
      .Field("lifeTimeElapsedTime", &SaveManager::lifeTimeElapsedTime)
      .Field("timeSpentEventSentMin5", &SaveManager::timeSpentEventSentMin5)
      .Field("timeSpentEventSentMin10", &SaveManager::timeSpentEventSentMin10)
      .Field("timeSpentEventSentMin15", &SaveManager::timeSpentEventSentMin15)
      .Field("timeSpentEventSentMin20", &SaveManager::timeSpentEventSentMin20)
      .Field("timeSpentEventSentMin25", &SaveManager::timeSpentEventSentMin25)
      .Field("timeSpentEventSentMin30", &SaveManager::timeSpentEventSentMin30)
      .Field("timeSpentEventSentMin40", &SaveManager::timeSpentEventSentMin40)
      .Field("timeSpentEventSentMin50", &SaveManager::timeSpentEventSentMin50)
      .Method("SaveLifeTimeElapsedTime", &SaveManager::SaveLifeTimeElapsedTime)
      .Method("SaveTimeSpentEvent", &SaveManager::SaveTimeSpentEvent)
      .Method("SaveWatchedRewardedCount", &SaveManager::SaveWatchedRewardedCount)
      .Method("SaveWatchedInterCount", &SaveManager::SaveWatchedInterCount);
}

void SaveManager::Awake() { LoadOnAwake(); }

void SaveManager::OnApplicationQuit() { SaveOnExit(); }

// Both look for the active level manager instead of asking LevelManager::I to make one: the level
// manager is abstract, and a save manager in a scene without one must not invent counters.
void SaveManager::LoadOnAwake() {
  // LevelManager::Awake loads its counters itself, so the two objects may awake in either order;
  // the second load just reads the stored values again.
  if (Managers::LevelManager* manager = Managers::LevelManager::I()) {
    manager->LoadValues();
  } else {
    Engine::Log::Warning("SaveManager: no active level manager; the level counters were not loaded");
  }
}

void SaveManager::SaveOnExit() {
  // Level changes already save these counters, so this catches only what changed after the last of
  // those saves.
  if (Managers::LevelManager* manager = Managers::LevelManager::I()) {
    manager->SaveValues();
  } else {
    Engine::Log::Warning("SaveManager: no active level manager; the level counters were not saved");
  }
}

// Stores the field as it stands, so it must be brought up to date before the call.
void SaveManager::SaveLifeTimeElapsedTime() {
  SaveValue<float>(Keys::LIFE_TIME_ELAPSED_TIME_SAVE_KEY, lifeTimeElapsedTime);
}

void SaveManager::SaveTimeSpentEvent() {
  // The number becomes part of the save key, so changing one leaves the flag already stored under
  // the old key unread. The steps are 5 minutes up to 30, then 10.
  const std::pair<int, bool> flags[] = {{5, timeSpentEventSentMin5},   {10, timeSpentEventSentMin10},
                                        {15, timeSpentEventSentMin15}, {20, timeSpentEventSentMin20},
                                        {25, timeSpentEventSentMin25}, {30, timeSpentEventSentMin30},
                                        {40, timeSpentEventSentMin40}, {50, timeSpentEventSentMin50}};
  // The pair for 5 minutes is stored under TIME_SPENT_EVENT_SAVE_KEY followed by "5". Flags that
  // are false are written too, replacing a stored true.
  for (const auto& [minutes, sent] : flags)
    SaveValue<bool>(Keys::TIME_SPENT_EVENT_SAVE_KEY + std::to_string(minutes), sent);
}

// Writes the total held in the field, not an increment, so a repeated call changes nothing.
void SaveManager::SaveWatchedRewardedCount() {
  SaveValue<int>(Keys::WATCHED_REWARDED_COUNT_SAVE_KEY, watchedRewardedCount);
}

void SaveManager::SaveWatchedInterCount() { SaveValue<int>(Keys::WATCHED_INTER_COUNT_SAVE_KEY, watchedInterCount); }

}  // namespace Corvale::SaveManager
