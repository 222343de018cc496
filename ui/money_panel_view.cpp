/*
 * Fills the panel from the currency manager at Start and then follows the currency event. Both
 * routes end in the same helpers, and the hard amount passes through ShowHardAmount so that its
 * row is switched along with its text. The subscription lasts from OnEnable to OnDisable, so a
 * later enable has to read the balances again.
 */
#include "ui/money_panel_view.h"

#include <fmt/format.h>

#include <stdexcept>

#include "economy/currency_event_manager.h"
#include "economy/currency_manager.h"

using namespace CurrencySystem;

REFLECT_TYPE(MoneyPanelView) {
  type.Base<Corvale::UIViewManager::ViewBase>()
      .Field("softCurrencyImage", &MoneyPanelView::softCurrencyImage)
      .Field("softCurrencyText", &MoneyPanelView::softCurrencyText)
      .Field("softCurrencyPrefix", &MoneyPanelView::softCurrencyPrefix)
      .Field("hardCurrencyImage", &MoneyPanelView::hardCurrencyImage)
      .Field("hardCurrencyText", &MoneyPanelView::hardCurrencyText)
      .Field("hardCurrencyPrefix", &MoneyPanelView::hardCurrencyPrefix)
      .Field("hardCurrencyRow", &MoneyPanelView::hardCurrencyRow);
}

namespace {

void ShowAmount(Engine::Text* text, const std::string& prefix, float amount) {
  // fmt's shortest form: 125 prints as "125", 12.5 as "12.5".
  if (text) text->SetText(fmt::format("{}{}", prefix, amount));
}

// If the image is not set or no currency was found, the image keeps the sprite it has.
void ShowIcon(Engine::Image* image, const CurrencySO* currency) {
  if (image && currency) image->sprite = currency->icon;
}

}  // namespace

void MoneyPanelView::OnEnable() {
  EventManager::OnCurrencyChanged.Add({this, &MoneyPanelView::OnCurrencyChanged});
  // Changes made while the panel was hidden were not heard; without this it would show old balances.
  if (started) ShowAmounts();
}

void MoneyPanelView::OnDisable() { EventManager::OnCurrencyChanged.Remove({this, &MoneyPanelView::OnCurrencyChanged}); }

void MoneyPanelView::Start() {
  // An enable that comes before this point skips its refresh and leaves the first fill to
  // SetInitialValues; from here on each enable refreshes the amounts itself.
  started = true;
  SetInitialValues();
}

void MoneyPanelView::SetInitialValues() {
  const CurrencyManager* currencies = CurrencyManager::I();
  ShowIcon(softCurrencyImage.Get(),
           currencies->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null));
  ShowIcon(hardCurrencyImage.Get(),
           currencies->GetCurrencySO(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem));
  ShowAmounts();
}

void MoneyPanelView::ShowAmounts() {
  const CurrencyManager* currencies = CurrencyManager::I();
  ShowAmount(softCurrencyText.Get(), softCurrencyPrefix,
             currencies->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null));
  ShowHardAmount(currencies->GetAmount(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem));
}

void MoneyPanelView::ShowHardAmount(float amount) {
  ShowAmount(hardCurrencyText.Get(), hardCurrencyPrefix, amount);
  // The text is written even when the row is about to be hidden. An amount of 0 hides the row, 0.5
  // shows it.
  if (hardCurrencyRow) hardCurrencyRow->SetActive(amount > 0);
}

void MoneyPanelView::OnCurrencyChanged(CurrencySO* currencySo, float amount) {
  if (!currencySo) return;
  switch (currencySo->currencyType) {
    case CurrencyType::Null:
      return;
    case CurrencyType::Soft:
      ShowAmount(softCurrencyText.Get(), softCurrencyPrefix, amount);
      return;
    case CurrencyType::Hard:
      ShowHardAmount(amount);
      return;
  }
  // Every case above returns, so only a value that none of them names gets here.
  throw std::out_of_range("currencyType");
}
