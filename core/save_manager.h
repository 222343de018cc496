#pragma once
// SaveManager: the game's facade over the key-value save store. LoadValue/SaveValue are the typed
// access every subsystem uses with its own keys; the instance keeps a few counters of its own and saves
// the level counters when the application quits.

#include <string>

#include "core/singleton.h"
#include "engine/storage/key_value_store.h"

namespace Corvale::SaveManager {

class SaveManager : public Corvale::Core::Singleton<SaveManager> {
 public:
  /// The value stored under `key`, or `defaultValue` when the store has none (nothing is logged then).
  /// Numbers are held to `range`, or to the range declared for the key (see KeyValueStore::GetInt).
  template <class T>
  static T LoadValue(const std::string& key, T defaultValue, const Engine::ValueRange* range = nullptr) {
    return Engine::KeyValueStore::Current().Get<T>(key, defaultValue, range);
  }
  /// Stores `value` under `key`; it is written to the save file at once.
  template <class T>
  static void SaveValue(const std::string& key, T value) {
    Engine::KeyValueStore::Current().Set<T>(key, value);
  }

  int watchedInterCount = 0;
  int watchedRewardedCount = 0;
  float lifeTimeElapsedTime = 0;  ///< seconds
  bool timeSpentEventSentMin5 = false;
  bool timeSpentEventSentMin10 = false;
  bool timeSpentEventSentMin15 = false;
  bool timeSpentEventSentMin20 = false;
  bool timeSpentEventSentMin25 = false;
  bool timeSpentEventSentMin30 = false;
  bool timeSpentEventSentMin40 = false;
  bool timeSpentEventSentMin50 = false;

  void Awake() override;
  void OnApplicationQuit() override;

  void LoadOnAwake();
  void SaveOnExit();
  void SaveLifeTimeElapsedTime();
  void SaveTimeSpentEvent();
  void SaveWatchedRewardedCount();
  void SaveWatchedInterCount();

  REFLECTED(SaveManager);
};

}  // namespace Corvale::SaveManager
