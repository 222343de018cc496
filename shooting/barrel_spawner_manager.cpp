/*
 * Gathers the pickups once on waking and passes each gun change on to those still listed.
 */
#include "shooting/barrel_spawner_manager.h"

#include <algorithm>

REFLECT_TYPE(BarrelSpawnerManager) { type.Method("SetNewBarrels", &BarrelSpawnerManager::SetNewBarrels); }

void BarrelSpawnerManager::Awake() {
  // One lookup is made per direct child, so a fixture holding two pickups would have just one of
  // them listed.
  for (Engine::Transform* fixture : GetTransform()->Children())
    if (auto* pickup = fixture->GetGameObject()->GetComponentInChildren<CollectableBarrel>(true))
      collectableBarrelList.emplace_back(pickup);
  SetNewBarrels(0);
}

void BarrelSpawnerManager::SetNewBarrels(int gunIndex) {
  for (const auto& pickup : collectableBarrelList)
    if (pickup) pickup->SetCurrentBarrel(gunIndex);
}

void BarrelSpawnerManager::RemoveCollectableBarrel(CollectableBarrel* collectableBarrel) {
  std::erase(collectableBarrelList, Engine::Ref<CollectableBarrel>(collectableBarrel));
}
