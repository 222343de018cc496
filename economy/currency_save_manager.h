#pragma once
// CurrencySaveManager: reads and writes the currencies' amounts in the save store, one float per key.

#include <string>
#include <vector>

#include "core/singleton.h"
#include "economy/base_currency.h"

namespace CurrencySystem {

class CurrencySaveManager : public Corvale::Core::Singleton<CurrencySaveManager> {
 public:
  /// Each record takes its stored amount, or its currency's initial amount when nothing is stored.
  /// Nothing is written.
  void SetInitialAmounts(std::vector<BaseCurrency>& currencies);
  /// The float stored under `key`, or `saveAmount` when the store has none.
  float LoadCurrency(const std::string& key, float saveAmount);
  /// Stores `saveAmount` under `key`; written to the save file at once.
  void SaveCurrency(const std::string& key, float saveAmount);

  REFLECTED(CurrencySaveManager);
};

}  // namespace CurrencySystem
