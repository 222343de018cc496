#include "feedback/player_settings.h"

#include "core/keys.h"
#include "core/save_manager.h"

using Corvale::SaveManager::SaveManager;

bool PlayerSettings::SoundsEnabled() { return SaveManager::LoadValue<bool>(Keys::SOUNDS_ENABLED, true); }

void PlayerSettings::SetSoundsEnabled(bool enabled) {
  SaveManager::SaveValue<bool>(Keys::SOUNDS_ENABLED, enabled);
  onChanged.Raise();
}

bool PlayerSettings::VibrationsEnabled() { return SaveManager::LoadValue<bool>(Keys::VIBRATION_ENABLED, true); }

void PlayerSettings::SetVibrationsEnabled(bool enabled) {
  SaveManager::SaveValue<bool>(Keys::VIBRATION_ENABLED, enabled);
  onChanged.Raise();
}
