#include "shooting/upgrade_boost.h"

float UpgradeBoost::Get(std::string_view upgradeID) {
  // Later: UpgradeManager::I()->GetIncrementalUpgradeByID(upgradeID)->currentUpgBoost, 0 when it is missing.
  (void)upgradeID;
  return 0;
}
