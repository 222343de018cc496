#pragma once
// CurrencySO: the designer's description of one currency: which it is, its icon and names, where its
// amount is stored and what it starts at.

#include <string>

#include "economy/currency_type.h"
#include "engine/core/asset.h"
#include "engine/render/texture.h"

namespace CurrencySystem {

class CurrencySO : public Engine::Asset {
 public:
  CurrencyType currencyType = CurrencyType::Null;
  SoftCurrencyType softCurrencyType = SoftCurrencyType::Null;  ///< Null for hard currencies
  HardCurrencyType hardCurrencyType = HardCurrencyType::Null;  ///< Null for soft currencies
  /// Shown by the money panel.
  Engine::Ref<Engine::Texture> icon;
  std::string description;
  std::string displayName;
  /// Storage key of the amount.
  std::string uniqueSaveKey;
  /// The amount while nothing is stored under the key.
  float initialAmount = 0;

  /// Same kind and sub-types (not necessarily the same asset).
  bool IsSameCurrency(const CurrencySO& other) const {
    return currencyType == other.currencyType && softCurrencyType == other.softCurrencyType &&
           hardCurrencyType == other.hardCurrencyType;
  }

  REFLECTED(CurrencySO);
};

}  // namespace CurrencySystem
