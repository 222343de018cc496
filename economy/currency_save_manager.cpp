/*
 * Connects currency records to the save store: loading fills the records at start-up, and
 * BaseCurrency calls SaveCurrency after later changes.
 */
#include "economy/currency_save_manager.h"

#include "core/save_manager.h"
#include "engine/core/reflection.h"

namespace CurrencySystem {

REFLECT_TYPE(CurrencySaveManager) {}

void CurrencySaveManager::SetInitialAmounts(std::vector<BaseCurrency>& currencies) {
  for (BaseCurrency& currency : currencies) {
    const CurrencySO* kind = currency.GetCurrencySO();
    if (!kind) continue;
    // Passing false keeps loading from writing the value straight back.
    currency.SetAmount(LoadCurrency(kind->uniqueSaveKey, kind->initialAmount), false);
  }
}

float CurrencySaveManager::LoadCurrency(const std::string& key, float saveAmount) {
  // The range comes from the reflected initialAmount field, -1e9 to 1e9, so editing it there also
  // changes what is passed here.
  return Corvale::SaveManager::SaveManager::LoadValue<float>(key, saveAmount,
                                                             Engine::FieldRange<CurrencySO>("initialAmount"));
}

void CurrencySaveManager::SaveCurrency(const std::string& key, float saveAmount) {
  Corvale::SaveManager::SaveManager::SaveValue<float>(key, saveAmount);
}

}  // namespace CurrencySystem
