/*
 * Holds the fire rate and range of the current run. While enabled it listens to onStartGame, which
 * refills both from shootingData; gates then add to them. A changed fire rate is pushed to the gun
 * controller at once, while a changed range just waits to be read.
 */
#include "shooting/shooting_manager.h"

#include "engine/core/log.h"
#include "shooting/gun_controller.h"
#include "shooting/upgrade_boost.h"

REFLECT_TYPE(ShootingManager) {
  type.Field("shootingData", &ShootingManager::shootingData)
      .Field("gunController", &ShootingManager::gunController)
      .Method("UpgradeFireRateByGateValue", &ShootingManager::UpgradeFireRateByGateValue)
      .Method("UpgradeRangeByGateValue", &ShootingManager::UpgradeRangeByGateValue);
}

void ShootingManager::OnEnable() { onStartGame.Add({this, &ShootingManager::SetShootingValues}); }

void ShootingManager::OnDisable() { onStartGame.Remove({this, &ShootingManager::SetShootingValues}); }

void ShootingManager::SetShootingValues() {
  if (!shootingData) {
    Engine::Log::Warning("ShootingManager: no shootingData is set; fire rate and range stay {} and {}", fireRate,
                         range);
    return;
  }
  // Assigned, not added, so gate gains from the last run are dropped: 1 plus a boost of 0.5 gives
  // 1.5.
  fireRate = shootingData->initialFireRate + UpgradeBoost::Get(UpgradeBoost::FIRE_RATE);
  range = shootingData->initialRange;
}

void ShootingManager::UpgradeFireRateByGateValue(float gateValue) {
  fireRate += gateValue;
  GunController* controller = gunController ? gunController.Get() : GunController::I();
  controller->SetGunFireRate();
}

void ShootingManager::UpgradeRangeByGateValue(float gateValue) { range += gateValue; }
