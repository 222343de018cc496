#pragma once
// UpgradeBoost: where the shooting code reads the boosts bought in the upgrade panel. The upgrade lines
// do not exist yet, so every boost reads 0 for now; this is the one place to connect them.

#include <string>
#include <string_view>

class UpgradeBoost {
 public:
  /// Added unchanged to the fire rate every run starts with.
  static inline const std::string FIRE_RATE = "FIRE RATE";
  /// Truncated toward zero, then added to a mounted barrel's base power.
  static inline const std::string POWER = "POWER";

  /// The current boost of the upgrade line `upgradeID`; 0 until the upgrade lines exist.
  static float Get(std::string_view upgradeID);
};
