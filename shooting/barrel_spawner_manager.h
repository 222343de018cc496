#pragma once
// BarrelSpawnerManager: the level's barrel pickups, each held by one of its direct children (a road
// fixture). It makes every pickup show the barrel model of the gun held now. A scene may have none.

#include <vector>

#include "core/singleton.h"
#include "shooting/collectable_barrel.h"

class BarrelSpawnerManager : public Corvale::Core::Singleton<BarrelSpawnerManager> {
 public:
  /// Whether the scene has one; I() would make one where there is none.
  static bool IsPresent() { return Engine::FindObjectOfType<BarrelSpawnerManager>() != nullptr; }

  /// Every listed pickup shows model `gunIndex`.
  void SetNewBarrels(int gunIndex);
  void RemoveCollectableBarrel(CollectableBarrel* collectableBarrel);
  /// The pickups still on the road, riding or parked (a mounted one has left).
  const std::vector<Engine::Ref<CollectableBarrel>>& GetCollectableBarrelList() const { return collectableBarrelList; }

  void Awake() override;

  REFLECTED(BarrelSpawnerManager);

 private:
  std::vector<Engine::Ref<CollectableBarrel>> collectableBarrelList;
};
