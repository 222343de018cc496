/*
 * Registers the haptic settings for reflection and finds patterns by name.
 */
#include "feedback/haptic_settings.h"

REFLECT_TYPE(HapticSettings) {
  type.Field("hapticPermissionPeriod", &HapticSettings::hapticPermissionPeriod)
      .Field("hapticData", &HapticSettings::hapticData);
}

// The result points into hapticData, so changing that list can invalidate it.
const HapticData* HapticSettings::Find(std::string_view hapticName) const {
  for (const HapticData& data : hapticData)
    if (data.hapticName == hapticName) return &data;
  return nullptr;
}
