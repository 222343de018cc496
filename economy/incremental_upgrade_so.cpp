/*
 * Answers what a level costs and how much it adds. Each query tests the index against the list
 * with InTable and falls back to a fixed after-table value. GetPrice and GetStep choose the list
 * by isUpgradeInteger, so both describe the same row.
 */
#include "economy/incremental_upgrade_so.h"

namespace CorvalePackages::IncrementalUpgrade {

REFLECT_TYPE(IncrementalUpgradeSO) {
  type.Field("upgradeFloatAmountAfterLoop", &IncrementalUpgradeSO::upgradeFloatAmountAfterLoop)
      .Field("upgradeIntegerAmountAfterLoop", &IncrementalUpgradeSO::upgradeIntegerAmountAfterLoop)
      .Field("addPriceAmountAfterLoop", &IncrementalUpgradeSO::addPriceAmountAfterLoop)
      .Field("isUpgradeInteger", &IncrementalUpgradeSO::isUpgradeInteger)
      .Field("upgradeListFloat", &IncrementalUpgradeSO::upgradeListFloat)
      .Field("upgradeListInteger", &IncrementalUpgradeSO::upgradeListInteger);
}

namespace {

// Negative indexes count as outside the table, so they get the after-table values instead of
// reading before the list.
template <class List>
bool InTable(const List& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

// With three rows, index 2 reads the last one and index 3 costs addPriceAmountAfterLoop, 250
// unless the asset changes it.
int IncrementalUpgradeSO::GetPrice(int upgLevelIndex) const {
  if (isUpgradeInteger)
    return InTable(upgradeListInteger, upgLevelIndex) ? upgradeListInteger[upgLevelIndex].price
                                                      : addPriceAmountAfterLoop;
  return InTable(upgradeListFloat, upgLevelIndex) ? upgradeListFloat[upgLevelIndex].price : addPriceAmountAfterLoop;
}

// Reads the float list whatever isUpgradeInteger says; GetIntStep likewise keeps to the integer
// list. Use GetStep to follow the flag.
float IncrementalUpgradeSO::GetFloatStep(int upgLevelIndex) const {
  return InTable(upgradeListFloat, upgLevelIndex) ? upgradeListFloat[upgLevelIndex].addUpgradeAmount
                                                  : upgradeFloatAmountAfterLoop;
}

int IncrementalUpgradeSO::GetIntStep(int upgLevelIndex) const {
  return InTable(upgradeListInteger, upgLevelIndex) ? upgradeListInteger[upgLevelIndex].addUpgradeAmount
                                                    : upgradeIntegerAmountAfterLoop;
}

float IncrementalUpgradeSO::GetStep(int upgLevelIndex) const {
  return isUpgradeInteger ? static_cast<float>(GetIntStep(upgLevelIndex)) : GetFloatStep(upgLevelIndex);
}

}  // namespace CorvalePackages::IncrementalUpgrade
