#pragma once
// CurrencySystem::EventManager: where every change of an amount is announced, after it was saved.

#include "economy/currency_so.h"
#include "engine/core/world.h"

namespace CurrencySystem {

class EventManager {
 public:
  /// (the currency as the caller named it, its new amount). Subscribers add and remove themselves.
  static inline Engine::WorldEvent<CurrencySO*, float> OnCurrencyChanged;
};

}  // namespace CurrencySystem
