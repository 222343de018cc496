#include "economy/currency_so.h"

namespace CurrencySystem {

REFLECT_ENUM(CurrencyType, {{"Null", CurrencyType::Null}, {"Soft", CurrencyType::Soft}, {"Hard", CurrencyType::Hard}});
REFLECT_ENUM(SoftCurrencyType, {{"Null", SoftCurrencyType::Null}, {"Dollar", SoftCurrencyType::Dollar}});
REFLECT_ENUM(HardCurrencyType, {{"Null", HardCurrencyType::Null}, {"Gem", HardCurrencyType::Gem}});

REFLECT_TYPE(CurrencySO) {
  type.Field("currencyType", &CurrencySO::currencyType)
      .Field("softCurrencyType", &CurrencySO::softCurrencyType)
      .Field("hardCurrencyType", &CurrencySO::hardCurrencyType)
      .Field("icon", &CurrencySO::icon)
      .Field("description", &CurrencySO::description)
      .Field("displayName", &CurrencySO::displayName)
      .Field("uniqueSaveKey", &CurrencySO::uniqueSaveKey)
      // Money may go negative; it must stay a finite amount the panels can show as a whole number.
      .Field("initialAmount", &CurrencySO::initialAmount)
      .Range(-1e9, 1e9);
}

}  // namespace CurrencySystem
