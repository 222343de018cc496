#pragma once
// The identity of a currency: its kind and, within the kind, which one. A currency is named by all three
// together; the sub-type of the other kind stays Null.

#include <cstdint>

namespace CurrencySystem {

enum class CurrencyType : int32_t { Null = 0, Soft = 1, Hard = 2 };
enum class SoftCurrencyType : int32_t { Null = 0, Dollar = 1 };
enum class HardCurrencyType : int32_t { Null = 0, Gem = 1 };

}  // namespace CurrencySystem
