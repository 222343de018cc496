/*
 * Registers the two shop panels for reflection and, each time the end panel is enabled, loads the
 * upgrades and then sets the gun's barrel damages.
 */
#include "ui/incremental_views.h"

#include "economy/upgrade_manager.h"
#include "shooting/gun_controller.h"

namespace CorvalePackages::IncrementalUpgrade {

REFLECT_TYPE(IncrementalStartView) { type.Base<Corvale::UIViewManager::ViewBase>(); }
REFLECT_TYPE(IncrementalEndView) { type.Base<Corvale::UIViewManager::ViewBase>(); }

void IncrementalEndView::OnEnable() {
  ViewBase::OnEnable();
  UpgradeManager::I()->LoadAllUpgrades();
  GunController::I()->SetBarrelDamagesForStartGame();
}

}  // namespace CorvalePackages::IncrementalUpgrade
