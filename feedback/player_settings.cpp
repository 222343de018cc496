#include "feedback/player_settings.h"

#include <cstdint>
#include <string>

#include "core/keys.h"
#include "core/save_manager.h"

using Corvale::SaveManager::SaveManager;

namespace {

/// A switch as last read from the store. Every shot and every sound asks for one, so the store is read
/// again only after it has changed (any write, a delete-all, another file opened).
class CachedSwitch {
 public:
  explicit CachedSwitch(const std::string& storeKey) : key(storeKey) {}

  bool Get() {
    const Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    if (!known || readAt != store.ChangeCount()) {
      value = SaveManager::LoadValue<bool>(key, true);
      readAt = store.ChangeCount();
      known = true;
    }
    return value;
  }

 private:
  const std::string& key;
  uint64_t readAt = 0;
  bool known = false;
  bool value = true;
};

CachedSwitch& Sounds() {
  static CachedSwitch sounds(Keys::SOUNDS_ENABLED);
  return sounds;
}

CachedSwitch& Vibrations() {
  static CachedSwitch vibrations(Keys::VIBRATION_ENABLED);
  return vibrations;
}

}  // namespace

bool PlayerSettings::SoundsEnabled() { return Sounds().Get(); }

void PlayerSettings::SetSoundsEnabled(bool enabled) {
  SaveManager::SaveValue<bool>(Keys::SOUNDS_ENABLED, enabled);
  onChanged.Raise();
}

bool PlayerSettings::VibrationsEnabled() { return Vibrations().Get(); }

void PlayerSettings::SetVibrationsEnabled(bool enabled) {
  SaveManager::SaveValue<bool>(Keys::VIBRATION_ENABLED, enabled);
  onChanged.Raise();
}
