#pragma once
// UpgradeBoost: where shooting and economy read the boosts bought in the upgrade panel, at the moment
// each value is needed, so a purchase is seen the next time. The upgrade shop sits above the gun
// (economy/), so it provides the lookup when the program starts.

#include <string>
#include <string_view>

class UpgradeBoost {
 public:
  /// Added unchanged to the fire rate every run starts with.
  static inline const std::string FIRE_RATE = "FIRE RATE";
  /// Truncated toward zero, then added to a mounted barrel's base power.
  static inline const std::string POWER = "POWER";
  /// Truncated toward zero, then added to every money pickup.
  static inline const std::string INCOME = "INCOME";

  /// The current boost of the upgrade line `upgradeID`. 0 in a scene without an upgrade manager, and 0
  /// (with the manager's warning) when it has no such line; 0 in a program without the shop.
  static float Get(std::string_view upgradeID) { return source ? source(upgradeID) : 0; }

  using Source = float (*)(std::string_view upgradeID);
  /// Makes `lookup` answer Get; returns true, so that a static in the providing folder can call it.
  static bool Provide(Source lookup) {
    source = lookup;
    return true;
  }

 private:
  static inline Source source = nullptr;
};
