#pragma once
// IncrementalUpgradeSO: the designer's table of one upgrade line. Level index i costs and adds row i;
// past the table every level costs addPriceAmountAfterLoop and adds the after-table step, so a line
// never runs out.

#include <vector>

#include "economy/upgrade_info.h"
#include "engine/core/asset.h"

namespace CorvalePackages::IncrementalUpgrade {

class IncrementalUpgradeSO : public Engine::Asset {
 public:
  float upgradeFloatAmountAfterLoop = 2;
  int upgradeIntegerAmountAfterLoop = 2;
  int addPriceAmountAfterLoop = 250;
  /// The line reads upgradeListInteger instead of upgradeListFloat.
  bool isUpgradeInteger = false;
  std::vector<FloatUpgradeInfo> upgradeListFloat;
  std::vector<IntUpgradeInfo> upgradeListInteger;

  /// The price of level index `upgLevelIndex`, from the list the line uses.
  int GetPrice(int upgLevelIndex) const;
  float GetFloatStep(int upgLevelIndex) const;
  int GetIntStep(int upgLevelIndex) const;
  /// The boost one level adds, in the form the line uses.
  float GetStep(int upgLevelIndex) const;

  REFLECTED(IncrementalUpgradeSO);
};

}  // namespace CorvalePackages::IncrementalUpgrade
