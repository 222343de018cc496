#pragma once
// CurrencyManager: owns the amounts of the game's currencies, finds them by type and changes them. Every
// change is saved at once and then announced on EventManager::OnCurrencyChanged.

#include <vector>

#include "core/singleton.h"
#include "economy/base_currency.h"
#include "economy/currency_so.h"

namespace CurrencySystem {

class CurrencyManager : public Corvale::Core::Singleton<CurrencyManager> {
 public:
  /// The game's currencies, in lookup order: the first match wins.
  std::vector<Engine::Ref<CurrencySO>> currencySOList;

  void Awake() override;

  /// The first listed currency of that kind whose own sub-type matches (the other kind's sub-type is
  /// not compared); null for Null or when none matches. Throws std::out_of_range("currencyType") for a
  /// kind outside the enum.
  CurrencySO* GetCurrencySO(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                            HardCurrencyType hardCurrencyType) const;
  /// 0 for a currency that is not registered.
  float GetAmount(const CurrencySO* currencySo) const;
  /// Matched like GetCurrencySO; 0 for Null or when none matches.
  float GetAmount(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                  HardCurrencyType hardCurrencyType) const;
  /// False for a currency that is not registered.
  bool HasAmount(const CurrencySO* currencySo, float amount) const;
  /// Nothing happens for a currency that is not registered.
  void IncreaseAmount(CurrencySO* currencySo, float amount);
  /// Does not check the balance (callers test HasAmount first); nothing happens for a currency that is
  /// not registered.
  void DecreaseAmount(CurrencySO* currencySo, float amount);
  /// The first record of the same currency (equal types, not necessarily the same asset); null if none.
  BaseCurrency* SelectTargetCurrency(const CurrencySO* currencySo);
  const BaseCurrency* SelectTargetCurrency(const CurrencySO* currencySo) const;

  REFLECTED(CurrencyManager);

 private:
  /// One record per listed currency, filled and loaded on creation.
  std::vector<BaseCurrency> currencies;
  void Change(CurrencySO* currencySo, float amount, void (BaseCurrency::*apply)(float));
};

}  // namespace CurrencySystem
