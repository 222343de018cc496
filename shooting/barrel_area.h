#pragma once
// BarrelArea: a parking area on the road for pickups that the conveyor brought. Each slot is a child of
// barrelTargets with one marker child of its own; a slot is free while that marker is its only child.
// When every slot is taken, the oldest pickup is thrown out and its slot reused, slot by slot in turn.
// The player reaching the area collects what is parked, once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "shooting/collectable_barrel.h"

class BarrelArea : public Engine::Component {
 public:
  Engine::Ref<Engine::Transform> barrelTargets;

  /// Parks the pickup carried by `collectableBarrelObject` in a slot.
  void AddCollectableBarrelToBarrelArea(Engine::GameObject* collectableBarrelObject);
  /// Switches the area's collider off (so it is collected once) and hands over the parked pickups.
  std::vector<Engine::Ref<CollectableBarrel>>& GetCollectableBarrelList();

  void Start() override;

  REFLECTED(BarrelArea);

 private:
  static constexpr float PARK_SECONDS = 0.5f;
  static constexpr float JUMP_HEIGHT = 3.0f;

  /// The slots, in child order of barrelTargets; filled on the first frame.
  std::vector<Engine::Ref<Engine::Transform>> barrelTargetList;
  /// Parked pickups, oldest first.
  std::vector<Engine::Ref<CollectableBarrel>> collectableBarrelList;
  /// The next slot to reuse once all are taken.
  int targetIndex = 0;

  Engine::Transform* FreeSlot() const;
};
