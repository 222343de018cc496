#pragma once
// CurrencySystem::EventManager: where every change of an amount is announced, after it was saved.

#include "economy/currency_so.h"
#include "engine/core/event.h"
#include "engine/core/world.h"

namespace CurrencySystem {

class EventManager {
 public:
  /// (the currency as the caller named it, its new amount). Subscribers add and remove themselves.
  static inline Engine::Event<CurrencySO*, float> OnCurrencyChanged;

 private:
  // Subscribers live in a world; a new world must not call those of the one before.
  static void Init() { OnCurrencyChanged.Clear(); }
  static inline const bool resetRegistered = Engine::World::AddStartupHook(&Init);
};

}  // namespace CurrencySystem
