#include "shooting/upgrade_boost.h"

#include "economy/upgrade_manager.h"
#include "engine/core/world.h"

float UpgradeBoost::Get(std::string_view upgradeID) {
  using CorvalePackages::IncrementalUpgrade::UpgradeManager;
  // Asking I() would create an empty shop in scenes that have none (tests, the gallery) and warn there.
  if (!Engine::FindObjectOfType<UpgradeManager>()) return 0;
  const auto* line = UpgradeManager::I()->GetIncrementalUpgradeByID(std::string(upgradeID));
  return line ? line->currentUpgBoost : 0;
}
