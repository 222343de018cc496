#pragma once
// IncrementalUpgrade: one upgrade line (fire rate, power, income): its stored level, the boost that
// level adds up to, its table and its buy button. The boost is always recomputed from the stored
// level, never stored itself.

#include <string>

#include "economy/incremental_upgrade_so.h"
#include "engine/core/ref.h"

namespace CorvalePackages::IncrementalUpgrade {

class UpgradeButton;

/// Content marks IDs with it; no code reads it.
enum class UpgIdLockStatus { LockedID = 0, UnlockedID = 1 };

struct IncrementalUpgrade {
  /// Also the storage key of the line's level.
  std::string upgradeID;
  float currentUpgBoost = 0;
  Engine::Ref<UpgradeButton> upgradeButton;
  Engine::Ref<IncrementalUpgradeSO> upgradeSO;
  UpgIdLockStatus idLock = UpgIdLockStatus::UnlockedID;
  /// Levels bought so far, so also the index of the next level to buy.
  int currentUpgLevelIndex = 0;

  /// The level shown to the player: index + 1.
  int GetCurrentUpgLevel() const { return currentUpgLevelIndex + 1; }
  /// The price of the next level; 0 without a table.
  int GetCurrentUpgradePrice() const;
  float GetFloatUpgAmountWithIndex(int upgLevelIndex) const;
  int GetIntUpgAmountWithIndex(int upgLevelIndex) const;

  /// Price, current and next level on the button's labels.
  void SetIncrementalUIText() const;
  /// Buys the next level's boost and saves the new level at once.
  void IncrementCurrentUpgBoost();
  /// The boost of every level bought so far, summed in single precision.
  void LoadUpgrade();

  REFLECTED(IncrementalUpgrade);
};

}  // namespace CorvalePackages::IncrementalUpgrade
