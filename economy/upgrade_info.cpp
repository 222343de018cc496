/*
 * Registers the price and boost fields of both upgrade row types for reflection, under the same
 * names as the members.
 */
#include "economy/upgrade_info.h"

namespace CorvalePackages::IncrementalUpgrade {

REFLECT_TYPE(FloatUpgradeInfo) {
  type.Field("price", &FloatUpgradeInfo::price).Field("addUpgradeAmount", &FloatUpgradeInfo::addUpgradeAmount);
}

REFLECT_TYPE(IntUpgradeInfo) {
  type.Field("price", &IntUpgradeInfo::price).Field("addUpgradeAmount", &IntUpgradeInfo::addUpgradeAmount);
}

}  // namespace CorvalePackages::IncrementalUpgrade
