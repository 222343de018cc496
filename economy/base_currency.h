#pragma once
// BaseCurrency: the run-time amount of one currency. No bound is enforced: spending callers check
// HasAmount first.

#include "economy/currency_so.h"
#include "engine/core/ref.h"

namespace CurrencySystem {

class BaseCurrency {
 public:
  BaseCurrency() = default;
  explicit BaseCurrency(CurrencySO* currency) : currencySo(currency) {}

  void SetAmount(float amount, bool shouldSave);
  /// Adds `amount` and saves.
  void IncreaseAmount(float amount);
  /// Subtracts `amount` and saves; the amount may go below zero.
  void DecreaseAmount(float amount);
  /// Equal counts as enough.
  bool HasAmount(float amount) const { return amount <= currentAmount; }
  float GetAmount() const { return currentAmount; }
  CurrencySO* GetCurrencySO() const { return currencySo.Get(); }
  /// Writes the amount under the currency's key at once.
  void SaveAmount() const;

 private:
  Engine::Ref<CurrencySO> currencySo;
  float currentAmount = 0;
};

}  // namespace CurrencySystem
