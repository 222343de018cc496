#pragma once
// What a gate changes when passed, and the unit of a time gate's value.

#include <cstdint>

namespace CorvalePackages::IncrementalGate {

enum class GateType : int32_t {
  Range = 0,
  Damage = 1,
  FireRate = 2,
  Time = 3,
  /// Set-up marker only: the gate hides its real type, `mysteriousGateType`, until shot enough.
  Mysterious = 4,
  Width = 5,
  Height = 6,
};

enum class TimeType : int32_t { Year = 0, Month = 1, Day = 2 };

}  // namespace CorvalePackages::IncrementalGate
