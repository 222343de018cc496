/*
 * Keeps one run-time record per listed currency and routes lookups and balance changes to it.
 * Awake builds the records and has CurrencySaveManager fill in their amounts, so it must run
 * before balances are read or changed. Callers usually look up an asset by type first and pass it
 * back; SelectTargetCurrency then finds its record, and Change applies, saves and announces the
 * new amount.
 */
#include "economy/currency_manager.h"

#include <stdexcept>
#include <utility>

#include "economy/currency_event_manager.h"
#include "economy/currency_save_manager.h"

namespace CurrencySystem {

REFLECT_TYPE(CurrencyManager) { type.Field("currencySOList", &CurrencyManager::currencySOList); }

namespace {

/// Whether `currency` answers a lookup by types: the kind and that kind's own sub-type.
bool Matches(const CurrencySO& currency, CurrencyType currencyType, SoftCurrencyType softCurrencyType,
             HardCurrencyType hardCurrencyType) {
  if (currency.currencyType != currencyType) return false;
  switch (currencyType) {
    case CurrencyType::Soft:
      return currency.softCurrencyType == softCurrencyType;
    case CurrencyType::Hard:
      return currency.hardCurrencyType == hardCurrencyType;
    case CurrencyType::Null:
      break;
  }
  // Reached for Null, so asking for Null finds nothing even if a listed asset is itself of kind
  // Null.
  return false;
}

// Lookups call this before their loop, so a value cast from outside the enum, such as 3, throws
// even when the list is empty instead of passing for "not found".
void CheckCurrencyType(CurrencyType currencyType) {
  switch (currencyType) {
    case CurrencyType::Null:
    case CurrencyType::Soft:
    case CurrencyType::Hard:
      return;
  }
  throw std::out_of_range("currencyType");
}

}  // namespace

void CurrencyManager::Awake() {
  // Starting from empty keeps a repeated run from adding a second record per currency.
  currencies.clear();
  // An empty list entry still gets a record, one without an asset; the lookups and the loader test
  // for that and skip it.
  for (const Engine::Ref<CurrencySO>& currency : currencySOList) currencies.emplace_back(currency.Get());
  CurrencySaveManager::I()->SetInitialAmounts(currencies);
}

CurrencySO* CurrencyManager::GetCurrencySO(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                                           HardCurrencyType hardCurrencyType) const {
  CheckCurrencyType(currencyType);
  for (const Engine::Ref<CurrencySO>& currency : currencySOList)
    if (currency && Matches(*currency, currencyType, softCurrencyType, hardCurrencyType)) return currency.Get();
  return nullptr;
}

float CurrencyManager::GetAmount(CurrencyType currencyType, SoftCurrencyType softCurrencyType,
                                 HardCurrencyType hardCurrencyType) const {
  CheckCurrencyType(currencyType);
  for (const BaseCurrency& currency : currencies)
    if (currency.GetCurrencySO() &&
        Matches(*currency.GetCurrencySO(), currencyType, softCurrencyType, hardCurrencyType))
      return currency.GetAmount();
  return 0;
}

const BaseCurrency* CurrencyManager::SelectTargetCurrency(const CurrencySO* currencySo) const {
  // Compares all three type fields through IsSameCurrency, stricter than Matches, which ignores
  // the other kind's sub-type.
  if (!currencySo) return nullptr;
  for (const BaseCurrency& currency : currencies)
    if (currency.GetCurrencySO() && currency.GetCurrencySO()->IsSameCurrency(*currencySo)) return &currency;
  return nullptr;
}

BaseCurrency* CurrencyManager::SelectTargetCurrency(const CurrencySO* currencySo) {
  // as_const picks the const overload; without it this function would call itself endlessly.
  // Casting const away is legal because the manager is not const here.
  return const_cast<BaseCurrency*>(std::as_const(*this).SelectTargetCurrency(currencySo));
}

float CurrencyManager::GetAmount(const CurrencySO* currencySo) const {
  const BaseCurrency* target = SelectTargetCurrency(currencySo);
  return target ? target->GetAmount() : 0;
}

bool CurrencyManager::HasAmount(const CurrencySO* currencySo, float amount) const {
  const BaseCurrency* target = SelectTargetCurrency(currencySo);
  // An unregistered currency fails even for an amount of 0, although GetAmount reports 0 for it.
  return target && target->HasAmount(amount);
}

void CurrencyManager::IncreaseAmount(CurrencySO* currencySo, float amount) {
  Change(currencySo, amount, &BaseCurrency::IncreaseAmount);
}

void CurrencyManager::DecreaseAmount(CurrencySO* currencySo, float amount) {
  Change(currencySo, amount, &BaseCurrency::DecreaseAmount);
}

// Shared path of both changes; `apply` is the BaseCurrency member that does the arithmetic and
// saves. With 100 held, a decrease of 30 stores 70 and then raises the event with 70, so
// subscribers hear of a change only after the save call. An unregistered currency causes neither a
// save nor an event.
void CurrencyManager::Change(CurrencySO* currencySo, float amount, void (BaseCurrency::*apply)(float)) {
  BaseCurrency* target = SelectTargetCurrency(currencySo);
  if (!target) return;
  (target->*apply)(amount);
  // Announced with the asset the caller named, which may be a twin of the record's own.
  EventManager::OnCurrencyChanged.Raise(currencySo, target->GetAmount());
}

}  // namespace CurrencySystem
