#pragma once
// UpgradeManager: the upgrade lines of the scene. Loads their stored levels, wires their buy buttons,
// sells levels for soft currency and answers boost lookups by ID for the rest of the game. Lookups
// visit every line; the last match wins.

#include <string>
#include <vector>

#include "core/level_manager.h"
#include "core/singleton.h"
#include "economy/incremental_upgrade.h"
#include "economy/upgrade_button.h"

namespace CorvalePackages::IncrementalUpgrade {

class UpgradeManager : public Corvale::Core::Singleton<UpgradeManager> {
 public:
  /// Whether the next capacity upgrade adds a column (true) or a row (false).
  static inline const std::string IS_WIDTH_KEY = "isWidth";

  std::vector<IncrementalUpgrade> incrementalUpgrades;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Every line from its stored level, its labels, then every button's state.
  void LoadAllUpgrades();
  /// Grows the gun's starting grid by a column, then a row, alternately; free of charge.
  void UpgradeCapacity();

  /// The last matching line's boost; -1 (logged) when none matches.
  float GetUpgBoostAsFloatByUpgID(const std::string& upgradeID) const;
  /// As the float form, each boost rounded half to even.
  int GetUpgBoostAsIntegerByUpgID(const std::string& upgradeID) const;
  /// -1 (logged) when `incrementalUpgIndex` is not a line's position.
  float GetUpgBoostAsFloatByUpgIndex(int incrementalUpgIndex) const;
  int GetUpgBoostAsIntegerByUpgIndex(int incrementalUpgIndex) const;
  /// The last matching line, or null (logged). Valid until the list changes.
  IncrementalUpgrade* GetIncrementalUpgradeByID(const std::string& upgradeID);
  UpgradeButton* GetUpgradeButtonByID(const std::string& upgradeID) const;

  REFLECTED(UpgradeManager);

 private:
  /// The level manager whose loads reload the lines.
  Engine::Ref<Managers::LevelManager> levelManagerSoMode;
  void LoadIncrementalUpgrade(IncrementalUpgrade& upgrade);
  void UpgradeIncrementalWithMoney(IncrementalUpgrade& upgrade);
  void UpgradeIncrementalWithoutMoney(IncrementalUpgrade& upgrade);
  void SetAllButtonsInteractableStates();
  void OnLevelLoaded();
  void Subscribe();

  bool subscribed = false;
};

}  // namespace CorvalePackages::IncrementalUpgrade
