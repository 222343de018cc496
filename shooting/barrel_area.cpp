/*
 * Parks pickups in a fixed set of slots, moving each one under a slot with a short jump. Start
 * collects the usable slots; after that, a slot's child count alone tells whether it is taken.
 * When none is free, the slots are reused in turn and the pickup parked longest ago is destroyed.
 * The list of parked pickups is kept in order of arrival, which is what makes its front the
 * oldest.
 */
#include "shooting/barrel_area.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"

REFLECT_TYPE(BarrelArea) { type.Field("barrelTargets", &BarrelArea::barrelTargets); }

void BarrelArea::Start() {
  barrelTargetList.clear();
  if (!barrelTargets) {
    Engine::Log::Warning("BarrelArea '{}': no barrelTargets is set; it parks nothing", GetGameObject()->GetName());
    return;
  }
  for (Engine::Transform* slot : barrelTargets->Children()) {
    // Without its marker a slot would never count as free; left out, the other slots still work.
    if (slot->GetChildCount() != 1) {
      Engine::Log::Warning("BarrelArea '{}': slot '{}' needs exactly one marker child (it has {}); it is not used",
                           GetGameObject()->GetName(), slot->GetGameObject()->GetName(), slot->GetChildCount());
      continue;
    }
    barrelTargetList.emplace_back(slot);
  }
}

Engine::Transform* BarrelArea::FreeSlot() const {
  // One child is the marker alone; a parked pickup is a second child.
  for (const auto& slot : barrelTargetList)
    if (slot && slot->GetChildCount() == 1) return slot.Get();
  return nullptr;
}

void BarrelArea::AddCollectableBarrelToBarrelArea(Engine::GameObject* collectableBarrelObject) {
  auto* pickup = collectableBarrelObject ? collectableBarrelObject->GetComponent<CollectableBarrel>() : nullptr;
  if (!pickup) return;
  if (barrelTargetList.empty()) {
    Engine::Log::Warning("BarrelArea '{}': no slot to park '{}' in", GetGameObject()->GetName(),
                         collectableBarrelObject->GetName());
    return;
  }
  Engine::Transform* slot = FreeSlot();
  if (!slot) {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(barrelTargetList.size())) targetIndex = 0;
    slot = barrelTargetList[static_cast<size_t>(targetIndex)].Get();
    if (!collectableBarrelList.empty()) {
      if (CollectableBarrel* oldest = collectableBarrelList.front().Get()) Engine::Destroy(oldest->GetGameObject());
      // The entry goes even if its pickup was already destroyed, so the list does not keep dead
      // references at its front.
      collectableBarrelList.erase(collectableBarrelList.begin());
    }
    // With 3 slots the index runs 0, 1, 2 and back to 0. It moves only when no slot was free.
    targetIndex = (targetIndex + 1) % static_cast<int>(barrelTargetList.size());
  }
  Engine::Transform* transform = collectableBarrelObject->GetTransform();
  // Parenting comes before the jump, so the slot counts as taken at once and another pickup
  // arriving during the jump gets a different one.
  transform->SetParent(slot, true);
  Engine::Tweens::LocalJump(transform, glm::vec3(0.0f), PARK_SECONDS, {.height = JUMP_HEIGHT, .hops = 1})
      .SetEase(Engine::Ease::Linear);
  collectableBarrelList.emplace_back(pickup);
}

std::vector<Engine::Ref<CollectableBarrel>>& BarrelArea::GetCollectableBarrelList() {
  // Asking for the list also switches off this object's collider, so this is not a plain getter.
  // The caller gets the list itself, not a copy, and its entries can refer to pickups destroyed
  // since.
  if (auto* area = GetComponent<Engine::Collider>()) area->SetEnabled(false);
  return collectableBarrelList;
}
