#pragma once
// ShootingManager: the two run-time shooting values, fire rate and range. They are reset whenever play
// begins and changed by the gates the gun passes.

#include "core/singleton.h"
#include "engine/core/world.h"
#include "shooting/shooting_data.h"

class GunController;

class ShootingManager : public Corvale::Core::Singleton<ShootingManager> {
 public:
  /// Raised when play begins; the gun controller raises it on entering Playing.
  static inline Engine::WorldEvent<> onStartGame;

  Engine::Ref<ShootingData> shootingData;
  /// Told when the fire rate changes, so that the animation speeds up at once.
  Engine::Ref<GunController> gunController;

  /// Adds `gateValue` (negative lowers it; no bounds) and pushes the new rate to the gun at once.
  void UpgradeFireRateByGateValue(float gateValue);
  /// Adds `gateValue` (no bounds); projectiles fired from now on use it.
  void UpgradeRangeByGateValue(float gateValue);
  /// Speed factor of the shoot animation.
  float GetFireRate() const { return fireRate; }
  /// Given to each new projectile.
  float GetRange() const { return range; }
  /// Called by the shooter for each volley.
  void CountVolley() { ++volleysFired; }
  /// Volleys the gun has fired since this manager came into the scene (progress lines, the golden run).
  int GetVolleysFired() const { return volleysFired; }

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(ShootingManager);

 private:
  float fireRate = 0;
  float range = 0;
  int volleysFired = 0;

  void SetShootingValues();
};
