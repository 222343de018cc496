#pragma once
// HapticSettings: the data asset of the game's vibration patterns and the one-shot rate limit.

#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "feedback/haptic_data.h"

class HapticSettings : public Engine::Asset {
 public:
  /// Seconds after a one-shot haptic before the next may play.
  float hapticPermissionPeriod = 0.2f;
  /// Searched in order.
  std::vector<HapticData> hapticData;

  /// The first pattern named `hapticName`, or null.
  const HapticData* Find(std::string_view hapticName) const;

  REFLECTED(HapticSettings);
};
