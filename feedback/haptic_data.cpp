/*
 * Registers the vibration pattern's fields and its marker enum for reflection.
 */
#include "feedback/haptic_data.h"

// Pairs each value with its text name; a new enumerator needs its own pair here.
REFLECT_ENUM(LockedEnum, {{"Locked", LockedEnum::Locked}, {"Unlocked", LockedEnum::Unlocked}});

REFLECT_TYPE(HapticData) {
  type.Field("hapticName", &HapticData::hapticName)
      .Field("hapticType", &HapticData::hapticType)
      .Field("isContinuousHaptic", &HapticData::isContinuousHaptic)
      .Field("continuousHapticIntensity", &HapticData::continuousHapticIntensity)
      .Field("continuousHapticSharpness", &HapticData::continuousHapticSharpness)
      .Field("continuousHapticDuration", &HapticData::continuousHapticDuration)
      .Field("lockedEnum", &HapticData::lockedEnum);
}
