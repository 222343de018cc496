#pragma once
// MoneyPanelView: the balances of the soft and the hard currency with their icons. The numbers follow
// every change announced by the currency system while the panel is enabled. A hard-currency row, when
// set, shows only while the player holds some: a counter stuck at 0 tells a player nothing.

#include <string>

#include "economy/currency_so.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/view_base.h"

class MoneyPanelView : public Corvale::UIViewManager::ViewBase {
 public:
  Engine::Ref<Engine::Image> softCurrencyImage;
  Engine::Ref<Engine::Text> softCurrencyText;
  /// Put before the soft amount.
  std::string softCurrencyPrefix;
  Engine::Ref<Engine::Image> hardCurrencyImage;
  Engine::Ref<Engine::Text> hardCurrencyText;
  /// Put before the hard amount.
  std::string hardCurrencyPrefix;
  /// Holds the hard icon and amount; shown only while the hard balance is above 0. None: always shown.
  Engine::Ref<Engine::GameObject> hardCurrencyRow;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// Icons and amounts of Dollar and Gem, read from the currency manager.
  void SetInitialValues();
  /// Shows `amount` for the currency's kind; icons stay. Throws std::out_of_range("currencyType")
  /// for a kind outside the enum.
  void OnCurrencyChanged(CurrencySystem::CurrencySO* currencySo, float amount);

  REFLECTED(MoneyPanelView);

 private:
  void ShowAmounts();
  void ShowHardAmount(float amount);
  bool started = false;
};
