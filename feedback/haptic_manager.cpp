/*
 * Looks a pattern up by name and passes it to the haptics service, holding back repeats. A
 * one-shot closes a gate that Update opens again after the permission period; a continuous pattern
 * has its own flag, cleared by StopContinuousHaptic. The player's vibration setting is checked
 * before either kind.
 */
#include "feedback/haptic_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/haptics.h"
#include "feedback/player_settings.h"

REFLECT_TYPE(HapticManager) {
  type.Field("hapticSettings", &HapticManager::hapticSettings)
      .Field("isHapticOn", &HapticManager::isHapticOn)
      .Method("Haptic", &HapticManager::Haptic)
      .Method("StopContinuousHaptic", &HapticManager::StopContinuousHaptic);
}

void HapticManager::Start() { hapticDisableCheckTimer = 0; }

void HapticManager::Update() {
  // Time counts only while the gate is closed and the switch is on.
  if (!isHapticOn || isHapticsEnabled) return;
  hapticDisableCheckTimer += Engine::Time::DeltaTime();
  // Without settings there is no period to wait for, so the gate opens at once. With 0.2 s and
  // frames of 0.15 s it opens on the second update.
  if (!hapticSettings || hapticDisableCheckTimer >= hapticSettings->hapticPermissionPeriod) {
    hapticDisableCheckTimer = 0;
    isHapticsEnabled = true;
  }
}

void HapticManager::Haptic(const std::string& hapticName) {
  if (!PlayerSettings::VibrationsEnabled()) return;
  if (!hapticSettings) {
    // A manager made on demand (none placed in the scene) has no patterns; say so once, not per shot.
    if (!warnedMissingSettings)
      Engine::Log::Warning("HapticManager on '{}' has no haptic settings; no haptic plays", GetName());
    warnedMissingSettings = true;
    return;
  }
  const HapticData* data = hapticSettings->Find(hapticName);
  if (!data) return;
  // Handled before the gate, which applies to one-shots only.
  if (data->isContinuousHaptic) {
    ContinuousHaptic(data->continuousHapticIntensity, data->continuousHapticSharpness,
                     data->continuousHapticDuration);
    return;
  }
  if (!isHapticsEnabled || !isHapticOn) return;
  Engine::IHaptics::Current().PlayOneShot(data->hapticType);
  isHapticsEnabled = false;
}

void HapticManager::ContinuousHaptic(float intensity, float sharpness, float duration) {
  if (isContinuousHapticPlaying) return;
  isContinuousHapticPlaying = true;
  Engine::IHaptics::Current().PlayContinuous(intensity, sharpness, duration);
}

void HapticManager::StopContinuousHaptic() {
  if (!isContinuousHapticPlaying) return;
  isContinuousHapticPlaying = false;
  Engine::IHaptics::Current().StopContinuous();
}
