/*
 * Runs the upgrade shop of a scene. Start and the level manager's load event both end in
 * LoadAllUpgrades, which reads the stored levels into the lines and then refreshes labels,
 * fallback prices and buttons. A click on a buy button goes the other way: the price is checked
 * and taken, the line is raised, the display is refreshed and the purchase is tracked. The boost
 * lookups read the same list, so they give whatever the last load or purchase left in it.
 */
#include "economy/upgrade_manager.h"

#include <cmath>
#include <string_view>

#include "core/save_manager.h"
#include "core/tracker.h"
#include "economy/currency_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "shooting/gun.h"
#include "shooting/gun_controller.h"
#include "shooting/upgrade_boost.h"

namespace CorvalePackages::IncrementalUpgrade {

REFLECT_TYPE(UpgradeManager) {
  type.Field("incrementalUpgrades", &UpgradeManager::incrementalUpgrades)
      .Method("LoadAllUpgrades", &UpgradeManager::LoadAllUpgrades)
      .Method("UpgradeCapacity", &UpgradeManager::UpgradeCapacity)
      // Past this the barrel grid no longer fits the road and each volley floods the physics world.
      .Stored(GunController::WIDTH_CAPACITY_KEY, 0, 20)
      .Stored(GunController::HEIGHT_CAPACITY_KEY, 0, 20);
}

namespace {

using Corvale::SaveManager::SaveManager;

constexpr float NOT_FOUND = -1;

int RoundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

CurrencySystem::CurrencySO* SoftCurrency() {
  using namespace CurrencySystem;
  return CurrencyManager::I()->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
}

// Gives 0, not NOT_FOUND, when the scene has no manager or no line carries the ID; the second case
// is also logged by the lookup.
float BoostOf(std::string_view upgradeID) {
  // Asking I() would create an empty shop in scenes that have none (tests, the gallery) and warn there.
  if (!Engine::FindObjectOfType<UpgradeManager>()) return 0;
  const auto* line = UpgradeManager::I()->GetIncrementalUpgradeByID(std::string(upgradeID));
  return line ? line->currentUpgBoost : 0;
}

// Exists for its initializer, which hands BoostOf over during static initialization. No manager
// has to exist by then, because BoostOf looks for one on each call.
[[maybe_unused]] const bool boostsProvided = UpgradeBoost::Provide(&BoostOf);

}  // namespace

void UpgradeManager::Awake() {
  levelManagerSoMode = Managers::LevelManager::I();
  for (size_t index = 0; index < incrementalUpgrades.size(); ++index) {
    const IncrementalUpgrade& line = incrementalUpgrades[index];
    // A line without a button stays in the list and can still be looked up; it just gets no click
    // listener.
    if (!line.upgradeButton || !line.upgradeButton->upgButton) continue;
    // By position: the list is the designer's and does not change at run time.
    line.upgradeButton->upgButton->onClick.AddListener(
        [this, index] { UpgradeIncrementalWithMoney(incrementalUpgrades[index]); });
  }
}

void UpgradeManager::OnEnable() { Subscribe(); }

void UpgradeManager::Subscribe() {
  // The level manager may be activated after this scene was created; take it once it exists.
  if (!levelManagerSoMode) levelManagerSoMode = Managers::LevelManager::I();
  // OnEnable and Start both come through here, so the flag keeps the second call from adding the
  // listener twice.
  if (subscribed || !levelManagerSoMode) return;
  levelManagerSoMode->OnLevelLoaded.Add({this, &UpgradeManager::OnLevelLoaded});
  subscribed = true;
}

void UpgradeManager::OnDisable() {
  if (subscribed && levelManagerSoMode)
    levelManagerSoMode->OnLevelLoaded.Remove({this, &UpgradeManager::OnLevelLoaded});
  // Cleared even when there is no level manager to unsubscribe from, so that a later OnEnable can
  // subscribe again.
  subscribed = false;
}

void UpgradeManager::Start() {
  // Second chance for a level manager that did not exist yet in OnEnable; it does nothing if that
  // call already subscribed.
  Subscribe();
  LoadAllUpgrades();
}

void UpgradeManager::OnLevelLoaded() { LoadAllUpgrades(); }

void UpgradeManager::LoadAllUpgrades() {
  for (IncrementalUpgrade& line : incrementalUpgrades) {
    // The line's own upgradeID is the save key, with level 0 as the default, so two lines sharing
    // an ID would also share a stored level.
    line.currentUpgLevelIndex =
        SaveManager::LoadValue<int>(line.upgradeID, 0, Engine::FieldRange<IncrementalUpgrade>("currentUpgLevelIndex"));
    LoadIncrementalUpgrade(line);
  }
  // Runs after the loop so that the buttons are refreshed once all lines have their loaded level
  // and fallback price.
  SetAllButtonsInteractableStates();
}

void UpgradeManager::LoadIncrementalUpgrade(IncrementalUpgrade& upgrade) {
  upgrade.LoadUpgrade();
  upgrade.SetIncrementalUIText();
  // Taken after LoadUpgrade, so that the price belongs to the level just loaded.
  if (upgrade.upgradeButton) upgrade.upgradeButton->fallbackPrice = upgrade.GetCurrentUpgradePrice();
}

void UpgradeManager::SetAllButtonsInteractableStates() {
  for (const IncrementalUpgrade& line : incrementalUpgrades)
    if (line.upgradeButton) line.upgradeButton->LoadButtonState();
}

void UpgradeManager::UpgradeIncrementalWithMoney(IncrementalUpgrade& upgrade) {
  // The price paid is the one the player was shown.
  const int price = upgrade.upgradeButton ? upgrade.upgradeButton->GetShownPrice() : upgrade.GetCurrentUpgradePrice();
  CurrencySystem::CurrencyManager* currencies = CurrencySystem::CurrencyManager::I();
  CurrencySystem::CurrencySO* soft = SoftCurrency();
  // Too little money ends the purchase before anything has changed: no level, no label, no
  // tracking.
  if (!currencies->HasAmount(soft, static_cast<float>(price))) return;
  currencies->DecreaseAmount(soft, static_cast<float>(price));
  // Comes after the payment because it refreshes all button states, which should be worked out
  // from the reduced balance.
  UpgradeIncrementalWithoutMoney(upgrade);
  if (upgrade.upgradeButton) upgrade.upgradeButton->OnClick();
}

void UpgradeManager::UpgradeIncrementalWithoutMoney(IncrementalUpgrade& upgrade) {
  upgrade.IncrementCurrentUpgBoost();
  upgrade.SetIncrementalUIText();
  if (upgrade.upgradeButton) upgrade.upgradeButton->fallbackPrice = upgrade.GetCurrentUpgradePrice();
  // Covers the whole list, not just the line that was raised, since a purchase can change what
  // else is affordable.
  SetAllButtonsInteractableStates();
  // The tracker gets the counter plus one: 4 is reported as 5, and 1 is reported when there is no
  // level manager.
  const int levelCounter = levelManagerSoMode ? levelManagerSoMode->levelCounter : 0;
  Tracking::Tracker::I()->Track(upgrade.upgradeID + "_upgrade", levelCounter + 1);
}

// The flag in the save says which side grows next. Starting from an empty save, the first call
// stores false and raises the width from 0 to 1, the second stores true and raises the height to
// 1, and the third takes the width to 2.
void UpgradeManager::UpgradeCapacity() {
  const bool isWidth = SaveManager::LoadValue<bool>(IS_WIDTH_KEY, true);
  SaveManager::SaveValue<bool>(IS_WIDTH_KEY, !isWidth);
  const std::string& key = isWidth ? GunController::WIDTH_CAPACITY_KEY : GunController::HEIGHT_CAPACITY_KEY;
  SaveManager::SaveValue<int>(key, SaveManager::LoadValue<int>(key, 0) + 1);
  // The stored capacity has already grown by now; the gun in hand, if there is one, gets the same
  // extra column or row at once.
  if (Gun* gun = GunController::I()->GetCurrentGun()) gun->SetBarrel(isWidth, 1, true);
}

IncrementalUpgrade* UpgradeManager::GetIncrementalUpgradeByID(const std::string& upgradeID) {
  IncrementalUpgrade* found = nullptr;
  for (IncrementalUpgrade& line : incrementalUpgrades)
    if (line.upgradeID == upgradeID) found = &line;
  if (!found) Engine::Log::Warning("There is no upgrade with this incremental upgrade ID: '{}' !", upgradeID);
  return found;
}

float UpgradeManager::GetUpgBoostAsFloatByUpgID(const std::string& upgradeID) const {
  float result = NOT_FOUND;
  for (const IncrementalUpgrade& line : incrementalUpgrades)
    if (line.upgradeID == upgradeID) result = line.currentUpgBoost;
  if (result == NOT_FOUND)
    Engine::Log::Warning("There is no boost value with this incremental upgrade ID: '{}' !", upgradeID);
  return result;
}

int UpgradeManager::GetUpgBoostAsIntegerByUpgID(const std::string& upgradeID) const {
  int result = static_cast<int>(NOT_FOUND);
  for (const IncrementalUpgrade& line : incrementalUpgrades)
    if (line.upgradeID == upgradeID) result = RoundHalfToEven(line.currentUpgBoost);
  if (result == static_cast<int>(NOT_FOUND))
    Engine::Log::Warning("There is no boost value with this incremental upgrade ID: '{}' !", upgradeID);
  return result;
}

float UpgradeManager::GetUpgBoostAsFloatByUpgIndex(int incrementalUpgIndex) const {
  if (incrementalUpgIndex < 0 || static_cast<size_t>(incrementalUpgIndex) >= incrementalUpgrades.size()) {
    Engine::Log::Warning("There is no boost value with this incremental upgrade Index: '{}' !", incrementalUpgIndex);
    // Reading past the list would be undefined; the same "no boost" value as the lookup by ID.
    return NOT_FOUND;
  }
  return incrementalUpgrades[incrementalUpgIndex].currentUpgBoost;
}

int UpgradeManager::GetUpgBoostAsIntegerByUpgIndex(int incrementalUpgIndex) const {
  // The range check and its warning are in the float form. The sentinel is passed on as it is,
  // while a boost of 2.5 comes back as 2.
  const float boost = GetUpgBoostAsFloatByUpgIndex(incrementalUpgIndex);
  return boost == NOT_FOUND ? static_cast<int>(NOT_FOUND) : RoundHalfToEven(boost);
}

UpgradeButton* UpgradeManager::GetUpgradeButtonByID(const std::string& upgradeID) const {
  const IncrementalUpgrade* found = nullptr;
  for (const IncrementalUpgrade& line : incrementalUpgrades)
    if (line.upgradeID == upgradeID) found = &line;
  // Only a missing line is logged; a line that exists but has no button assigned gives no warning.
  if (!found) {
    Engine::Log::Warning("There is no upgrade button with this incremental upgrade ID: '{}' !", upgradeID);
    return nullptr;
  }
  return found->upgradeButton.Get();
}

}  // namespace CorvalePackages::IncrementalUpgrade
