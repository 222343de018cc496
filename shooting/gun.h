#pragma once
// Gun: one gun model of the player: a rectangular grid of barrels, never smaller than 1 x 1, whose row 0
// column 0 is the initial barrel for the gun's whole life. Row r, column c sits at (c d, -r d, 0) inside
// `barrels`, which is shifted so that the grid is centred.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "shooting/barrel.h"
#include "shooting/gun_data.h"

namespace Corvale::CorvaleShootSystem {
class Shooter;
}

class GunAnimationEventController;
class CollectableBarrel;

class Gun : public Engine::Component {
 public:
  Engine::Ref<GunData> gunData;
  /// Row 0, column 0; expected at local (0, 0, 0) inside `barrels`.
  Engine::Ref<Barrel> initialBarrel;
  /// Parent of all barrels.
  Engine::Ref<Engine::Transform> barrels;
  /// Where new barrels are first created (they fly from here to their place), and the muzzle effect's parent.
  Engine::Ref<Engine::Transform> barrelsHolder;
  Engine::Ref<GunAnimationEventController> gunAnimationEventController;

  /// Adds (value > 0) or removes (value < 0) |value| columns (isWidth) or rows. Removing along a
  /// dimension that is already 1 collapses the other one to 1.
  void SetBarrel(bool isWidth, int value, bool isAnimated);
  /// Back to 1 x 1, at once.
  void ClearAllBarrels();
  /// Shares `value` over all barrels by whole-number division; the remainder is dropped.
  void IncreaseBarrelsPower(int value);
  /// Every barrel's power, row 0 first, left to right.
  std::vector<int> GetBarrelDamageList() const;
  /// Powers from a row-major list (null or short: the rest get 0); while the gun controller is Idle every
  /// barrel gets its base power instead.
  void SetBarrelDamages(const std::vector<int>* barrelDamageList);
  void ShootingEnabled(bool status);
  int GetBarrelCount() const { return GetRowCount() * GetColumnCount(); }
  int GetTotalPower() const;
  int GetRowCount() const { return static_cast<int>(barrelList.size()); }
  int GetColumnCount() const { return barrelList.empty() ? 0 : static_cast<int>(barrelList[0].size()); }
  const std::vector<std::vector<Engine::Ref<Barrel>>>& GetBarrelList() const { return barrelList; }
  int GetGunLevel() const;
  GunData* GetGunData() const { return gunData.Get(); }
  GunAnimationEventController* GetGunAnimationEventController() const { return gunAnimationEventController.Get(); }
  /// The shooter on the gun's own object, looked up on creation.
  Corvale::CorvaleShootSystem::Shooter* GetShooter() const { return shooter.Get(); }
  /// Clones the gun's muzzle effect under `barrelsHolder`.
  void SpawnFireParticle();
  /// Mounts each parked pickup, in order, on the weakest barrel below its power (else on the lowest
  /// barrel), whose power it replaces at once, so the next pickup already sees it.
  void CollectBarrel(const std::vector<Engine::Ref<CollectableBarrel>>& collectableBarrelList);
  /// Removes the gun's object; for a conveyor element's transport-finished event.
  void OnTransportableFinished();

  void Awake() override;

  REFLECTED(Gun);

 private:
  static constexpr float BARREL_MOVE_SECONDS = 0.2f;

  Engine::Ref<Corvale::CorvaleShootSystem::Shooter> shooter;
  /// barrelList[row][column]; rows all have the same length.
  std::vector<std::vector<Engine::Ref<Barrel>>> barrelList;
  /// Local scale at creation: the rest scale of the punch.
  glm::vec3 initialScale{1.0f};

  float Spacing() const;
  /// A new barrel from the gun's data, made under `barrelsHolder` and moved under `barrels`.
  Barrel& MakeBarrel();
  void PlaceBarrel(Barrel& barrel, int row, int column, bool isAnimated);
  void AddBarrelToColumn(bool isAnimated);
  void AddBarrelToRow(bool isAnimated);
  void RemoveBarrelFromColumn();
  void RemoveBarrelFromRow();
  void SetBarelsPosition(bool isAnimated);
  void GunPunchAnim(float animTime);
  /// The barrel a pickup of `pickupPower` replaces; null only for an empty grid.
  Barrel* BarrelForPickup(int pickupPower) const;
};
