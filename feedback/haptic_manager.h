#pragma once
// HapticManager: plays the named vibration patterns of the haptic settings through the haptics service.
// One-shot patterns are rate-limited by the settings' permission period, so that rapid hits do not blur
// into a constant buzz; a continuous pattern plays once until StopContinuousHaptic.

#include <string>

#include "core/singleton.h"
#include "engine/core/ref.h"
#include "feedback/haptic_settings.h"

class HapticManager : public Corvale::Core::Singleton<HapticManager> {
 public:
  Engine::Ref<HapticSettings> hapticSettings;
  /// Master switch for one-shot patterns; continuous ones ignore it.
  bool isHapticOn = true;

  /// Plays the first pattern named `hapticName`; an unknown name does nothing.
  void Haptic(const std::string& hapticName);
  void StopContinuousHaptic();

  bool IsHapticsEnabled() const { return isHapticsEnabled; }
  bool IsContinuousHapticPlaying() const { return isContinuousHapticPlaying; }
  float GetHapticDisableCheckTimer() const { return hapticDisableCheckTimer; }

  void Start() override;
  void Update() override;

  REFLECTED(HapticManager);

 private:
  void ContinuousHaptic(float intensity, float sharpness, float duration);

  float hapticDisableCheckTimer = 0;
  bool isHapticsEnabled = true;
  bool isContinuousHapticPlaying = false;
  bool warnedMissingSettings = false;
};
