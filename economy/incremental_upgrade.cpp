/*
 * Tracks the progress of one upgrade line and shows it on its button. The level index drives
 * everything: prices and steps are read from the table at that index, and LoadUpgrade rebuilds the
 * boost from it. LoadUpgrade does not read the store, so the index must be set before it is
 * called.
 */
#include "economy/incremental_upgrade.h"

#include <fmt/format.h>

#include "core/save_manager.h"
#include "economy/upgrade_button.h"

namespace CorvalePackages::IncrementalUpgrade {

REFLECT_ENUM(UpgIdLockStatus, {{"LockedID", UpgIdLockStatus::LockedID}, {"UnlockedID", UpgIdLockStatus::UnlockedID}});

REFLECT_TYPE(IncrementalUpgrade) {
  type.Field("upgradeID", &IncrementalUpgrade::upgradeID)
      .Field("currentUpgBoost", &IncrementalUpgrade::currentUpgBoost)
      .Field("upgradeButton", &IncrementalUpgrade::upgradeButton)
      .Field("upgradeSO", &IncrementalUpgrade::upgradeSO)
      .Field("idLock", &IncrementalUpgrade::idLock)
      // Each level is summed on load and speeds the gun up; far past what play reaches, the fire rate
      // would flood the physics world.
      .Field("currentUpgLevelIndex", &IncrementalUpgrade::currentUpgLevelIndex)
      .Range(0, 1000);
}

int IncrementalUpgrade::GetCurrentUpgradePrice() const {
  return upgradeSO ? upgradeSO->GetPrice(currentUpgLevelIndex) : 0;
}

float IncrementalUpgrade::GetFloatUpgAmountWithIndex(int upgLevelIndex) const {
  return upgradeSO ? upgradeSO->GetFloatStep(upgLevelIndex) : 0;
}

int IncrementalUpgrade::GetIntUpgAmountWithIndex(int upgLevelIndex) const {
  return upgradeSO ? upgradeSO->GetIntStep(upgLevelIndex) : 0;
}

void IncrementalUpgrade::SetIncrementalUIText() const {
  if (!upgradeButton) return;
  const auto show = [](const Engine::Ref<Engine::Text>& text, int value) {
    if (text) text->SetText(fmt::format("{}", value));
  };
  show(upgradeButton->priceText, GetCurrentUpgradePrice());
  show(upgradeButton->currentLevelCounterText, currentUpgLevelIndex + 1);
  // With nothing bought the index is 0, and the labels read 1 and 2.
  show(upgradeButton->nextLevelCounterText, currentUpgLevelIndex + 2);
}

void IncrementalUpgrade::IncrementCurrentUpgBoost() {
  // The step is read before the index moves on: buying at index 2 adds row 2, then stores 3.
  // Raising the index first would skip a row and disagree with LoadUpgrade.
  if (upgradeSO) currentUpgBoost += upgradeSO->GetStep(currentUpgLevelIndex);
  ++currentUpgLevelIndex;
  Corvale::SaveManager::SaveManager::SaveValue<int>(upgradeID, currentUpgLevelIndex);
}

void IncrementalUpgrade::LoadUpgrade() {
  float boost = 0;
  // Sums from zero, so calling it again does not double the boost. Index 3 with steps 1, 1 and 2
  // gives 4; row 3 is not bought yet.
  if (upgradeSO)
    for (int index = 0; index < currentUpgLevelIndex; ++index) boost += upgradeSO->GetStep(index);
  currentUpgBoost = boost;
}

}  // namespace CorvalePackages::IncrementalUpgrade
