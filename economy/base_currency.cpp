#include "economy/base_currency.h"

#include "economy/currency_save_manager.h"

namespace CurrencySystem {

void BaseCurrency::SetAmount(float amount, bool shouldSave) {
  currentAmount = amount;
  if (shouldSave) SaveAmount();
}

void BaseCurrency::IncreaseAmount(float amount) {
  currentAmount += amount;
  SaveAmount();
}

void BaseCurrency::DecreaseAmount(float amount) {
  currentAmount -= amount;
  SaveAmount();
}

void BaseCurrency::SaveAmount() const {
  // A record without its asset has no key to save under.
  if (!currencySo) return;
  CurrencySaveManager::I()->SaveCurrency(currencySo->uniqueSaveKey, currentAmount);
}

}  // namespace CurrencySystem
