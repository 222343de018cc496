#pragma once
// FloatUpgradeInfo and IntUpgradeInfo: one row of an upgrade table, the price of a level and the boost
// it adds.

#include "engine/core/type_builder.h"

namespace CorvalePackages::IncrementalUpgrade {

struct FloatUpgradeInfo {
  int price = 0;
  float addUpgradeAmount = 0;

  REFLECTED(FloatUpgradeInfo);
};

struct IntUpgradeInfo {
  int price = 0;
  int addUpgradeAmount = 0;

  REFLECTED(IntUpgradeInfo);
};

}  // namespace CorvalePackages::IncrementalUpgrade
