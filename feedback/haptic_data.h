#pragma once
// HapticData: one named vibration pattern of the haptic settings.

#include <string>

#include "engine/core/type_builder.h"
#include "engine/services/haptics.h"

/// An editor marker on each pattern; nothing behaves differently by it.
enum class LockedEnum { Locked = 0, Unlocked = 1 };

struct HapticData {
  /// Compared exactly, case-sensitive.
  std::string hapticName;
  Engine::HapticType hapticType = Engine::HapticType::Selection;
  bool isContinuousHaptic = false;
  float continuousHapticIntensity = 0.5f;  ///< 0..1
  float continuousHapticSharpness = 0.25f;  ///< 0..1
  float continuousHapticDuration = 1.0f;    ///< seconds
  LockedEnum lockedEnum = LockedEnum::Locked;

  REFLECTED(HapticData);
};
