/*
 * Decides whether an upgrade can be bought and makes the button show it. The price is read back
 * from the label, compared with the Dollar balance, and the result switches the button, its cover
 * or the alternative button. LoadButtonState reads the state only when called, so it must run
 * again whenever the balance or the price label changes. OnClick does so after raising the
 * finished event.
 */
#include "economy/upgrade_button.h"

#include <charconv>
#include <string_view>

#include "economy/currency_manager.h"
#include "engine/tween/tweens.h"

namespace CorvalePackages::IncrementalUpgrade {

REFLECT_TYPE(UpgradeButton) {
  type.Field("upgButton", &UpgradeButton::upgButton)
      .Field("priceText", &UpgradeButton::priceText)
      .Field("currentLevelCounterText", &UpgradeButton::currentLevelCounterText)
      .Field("nextLevelCounterText", &UpgradeButton::nextLevelCounterText)
      .Field("upgButtonObj", &UpgradeButton::upgButtonObj)
      .Field("isRewardedImplemented", &UpgradeButton::isRewardedImplemented)
      .Field("rewardedUpgButtonObj", &UpgradeButton::rewardedUpgButtonObj)
      .Field("disableCover", &UpgradeButton::disableCover)
      .Field("punchScaleTransform", &UpgradeButton::punchScaleTransform)
      .Field("onUpgradeFinished", &UpgradeButton::onUpgradeFinished)
      .Method("LoadButtonState", &UpgradeButton::LoadButtonState)
      .Method("OnClick", &UpgradeButton::OnClick);
}

namespace {

constexpr float PUNCH_STRENGTH = 0.15f;
constexpr float PUNCH_SECONDS = 0.2f;

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view SPACE = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(SPACE);
  // A blank label gives an empty view, which then fails to parse and leads to the fallback price.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

}  // namespace

void UpgradeButton::Awake() {
  // Taken once, before any punch, so a scale caught in mid-animation is never used as the base.
  if (punchScaleTransform) initScale = punchScaleTransform->GetLocalScale();
}

int UpgradeButton::GetShownPrice() const {
  if (!priceText) return fallbackPrice;
  const std::string_view text = Trimmed(priceText->GetText());
  int price = 0;
  // from_chars skips no leading spaces, hence the trimming. It stops at the first character that
  // does not fit, so "1,250" ends at the comma and is rejected below, as is a number too large for
  // int.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
  // A label that is not exactly a number would otherwise make every level free or throw mid-frame.
  if (error != std::errc() || end != text.data() + text.size()) return fallbackPrice;
  return price;
}

bool UpgradeButton::CanAffordTheUpgrade() const {
  using namespace CurrencySystem;
  const CurrencyManager* currencies = CurrencyManager::I();
  const CurrencySO* soft =
      currencies->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
  // An exact match is enough: 250 held buys a price of 250. Without a Dollar currency the balance
  // counts as 0, so only a price of 0 or less passes.
  return currencies->GetAmount(soft) >= static_cast<float>(GetShownPrice());
}

void UpgradeButton::LoadButtonState() {
  const bool affordable = CanAffordTheUpgrade();
  // The two presentations exclude each other: with the alternative button in use, disableCover is
  // left as it is.
  if (isRewardedImplemented) {
    if (upgButtonObj) upgButtonObj->SetActive(affordable);
    if (rewardedUpgButtonObj) rewardedUpgButtonObj->SetActive(!affordable);
  } else if (disableCover) {
    disableCover->SetActive(!affordable);
  }
  if (upgButton) upgButton->SetInteractable(affordable);
}

void UpgradeButton::OnClick() {
  // Handlers run first, so a balance or label they change is already in place when LoadButtonState
  // reads it.
  onUpgradeFinished.Invoke();
  LoadButtonState();
  OnClickAnimation();
}

void UpgradeButton::OnClickAnimation() {
  if (!punchScaleTransform) return;
  // Ends a punch still running, so quick clicks do not stack several on one transform.
  Engine::Tweens::Kill(punchScaleTransform, true);
  // Strength follows the original size: a scale of 2 is punched by 0.3.
  Engine::Tweens::PunchScale(punchScaleTransform, initScale * PUNCH_STRENGTH, PUNCH_SECONDS,
                             {.vibrato = 1, .elasticity = 0});
}

}  // namespace CorvalePackages::IncrementalUpgrade
