/*
 * Takes a pickup from the road to the gun. Hits add to barrelPower, and the label, the colour of
 * the shown model and a punch follow from it. Mounting runs in two stages: CollectBarrel hands
 * over the power and starts the flight, and FinishMount, called when the flight's rotation
 * completes, colours the barrel, leaves the manager's list and destroys the pickup. Tween
 * callbacks hold Ref handles and test them first, because their objects may be gone by then.
 */
#include "shooting/collectable_barrel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "feedback/vfx_manager.h"
#include "shooting/barrel_spawner_manager.h"

REFLECT_TYPE(CollectableBarrel) {
  type.Field("barrelPower", &CollectableBarrel::barrelPower)
      .Field("maxPower", &CollectableBarrel::maxPower)
      .Field("barrelSpawner", &CollectableBarrel::barrelSpawner)
      .Field("barrelPowerCanvas", &CollectableBarrel::barrelPowerCanvas)
      .Field("rotatableObject", &CollectableBarrel::rotatableObject)
      .Field("barrelModels", &CollectableBarrel::barrelModels)
      .Field("barrelPowerText", &CollectableBarrel::barrelPowerText)
      .Field("barrels", &CollectableBarrel::barrels)
      .Field("currentBarrel", &CollectableBarrel::currentBarrel)
      .Method("SetCurrentBarrel", &CollectableBarrel::SetCurrentBarrel)
      .Method("SetBarrelPowerText", &CollectableBarrel::SetBarrelPowerText)
      .Method("BarrelPowerTextEnabled", &CollectableBarrel::BarrelPowerTextEnabled)
      .Method("SetBarrelPowerCanvasPosition", &CollectableBarrel::SetBarrelPowerCanvasPosition)
      .Method("ResetRotatableObject", &CollectableBarrel::ResetRotatableObject);
}

namespace {

const std::string BARREL_UP = "BarrelUp";
constexpr float LABEL_HEIGHT_ON_CONVEYOR = 0.75f;

}  // namespace

void CollectableBarrel::Start() {
  SetBarrelPowerText(false);
  if (!rotatableObject) return;
  // A full relative turn at constant speed ends where it began, so restarting it for ever shows no
  // jerk at the seam.
  Engine::Tweens::Rotate(rotatableObject, {0, 360, 0}, SPIN_SECONDS, Engine::RotateMode::Beyond360)
      .SetRelative()
      .SetEase(Engine::Ease::Linear)
      .SetLoops(-1, Engine::LoopType::Restart);
}

void CollectableBarrel::TakeDamage(int damage) {
  // Widened so that a huge hit cannot wrap round below the cap.
  barrelPower = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(barrelPower) + damage, maxPower));
  SetBarrelPowerText(true);
  // wasShot lets the event through on the first hit only, however many shots follow.
  if (!wasShot && onPickupShot.HasHandlers()) onPickupShot.Raise();
  wasShot = true;
  if (currentBarrel) {
    currentBarrel->SetBarrelProperties(barrelPower);
    currentBarrel->SpawnFireParticle();
  }
  PunchAnim(barrelModels.Get(), 0.5f, 0.25f);
}

void CollectableBarrel::SetBarrelPowerText(bool isAnimated) {
  if (barrelPowerText) barrelPowerText->SetText(std::to_string(barrelPower));
  if (isAnimated) PunchAnim(barrelPowerCanvas.Get(), 0.1f, LABEL_PUNCH_SECONDS);
}

void CollectableBarrel::BarrelPowerTextEnabled(bool status) {
  if (barrelPowerCanvas) barrelPowerCanvas->GetGameObject()->SetActive(status);
}

void CollectableBarrel::SetBarrelPowerCanvasPosition(bool isInConveyor) {
  if (!barrelPowerCanvas) return;
  glm::vec3 position = barrelPowerCanvas->GetLocalPosition();
  // Only the height changes; x and z keep the values set in the scene.
  position.y = isInConveyor ? LABEL_HEIGHT_ON_CONVEYOR : 0.0f;
  barrelPowerCanvas->SetLocalPosition(position);
}

void CollectableBarrel::SetCurrentBarrel(int barrelIndex) {
  for (size_t i = 0; i < barrels.size(); ++i) {
    Barrel* model = barrels[i].Get();
    if (!model) continue;
    if (static_cast<int>(i) == barrelIndex) {
      currentBarrel = model;
      model->GetGameObject()->SetActive(true);
      // Hits colour currentBarrel alone, so a model that was hidden meanwhile has to catch up with
      // the present power when it is shown.
      model->SetBarrelProperties(barrelPower);
    } else {
      model->GetGameObject()->SetActive(false);
    }
  }
  if (barrelIndex < 0 || static_cast<size_t>(barrelIndex) >= barrels.size())
    Engine::Log::Warning("CollectableBarrel '{}': no barrel model for gun {} ({} models); it shows none",
                         GetGameObject()->GetName(), barrelIndex + 1, barrels.size());
}

void CollectableBarrel::ResetRotatableObject() {
  if (rotatableObject) {
    // The spin loops without end, so it has to be stopped before the turn back to rest or both
    // would drive the same rotation.
    Engine::Tweens::Kill(rotatableObject);
    Engine::Tweens::LocalMove(rotatableObject, glm::vec3(0.0f), REST_SECONDS);
    Engine::Tweens::LocalRotate(rotatableObject, glm::vec3(0.0f), REST_SECONDS);
  }
  if (barrelModels) {
    Engine::Tweens::LocalRotate(barrelModels, glm::vec3(0.0f), REST_SECONDS);
    Engine::Tweens::LocalMove(barrelModels, glm::vec3(0.0f), REST_SECONDS);
  }
}

void CollectableBarrel::PunchAnim(Engine::Transform* transform, float punchPower, float animTime) {
  if (!transform) return;
  // Hits can come faster than a punch ends. Going back to scale 1 first keeps a new punch from
  // starting at a half-punched size and drifting with each hit.
  transform->SetLocalScale(glm::vec3(1.0f));
  Engine::Tweens::Kill(transform);
  Engine::Tweens::PunchScale(transform, glm::vec3(punchPower), animTime, {.vibrato = 1, .elasticity = 1})
      .OnComplete([transform = Engine::Ref<Engine::Transform>(transform)] {
        if (transform) transform->SetLocalScale(glm::vec3(1.0f));
      });
}

void CollectableBarrel::CollectBarrel(Barrel* targetBarrel) {
  BarrelPowerTextEnabled(false);
  // The power goes over before the flight starts, so whoever chooses a barrel for the next pickup
  // already counts it.
  targetBarrel->SetPower(barrelPower);
  if (onPickupMounted.HasHandlers()) onPickupMounted.Raise();
  // Flying onto the barrel it would catch the gun's own shots and take their damage into its colour.
  if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(false);
  Engine::Transform* transform = GetTransform();
  // A move still running on this transform would pull against the jump, whose target is local to
  // the new parent.
  Engine::Tweens::Kill(transform);
  transform->SetParent(targetBarrel->GetTransform(), true);
  Engine::Tweens::LocalJump(transform, glm::vec3(0.0f), MOUNT_SECONDS, {.height = JUMP_HEIGHT, .hops = 1});
  // Turn and jump both last MOUNT_SECONDS, so the end of the turn also marks the landing and one
  // callback is enough.
  Engine::Tweens::LocalRotate(transform, {90, 0, 0}, MOUNT_SECONDS)
      .OnComplete([self = Engine::Ref<CollectableBarrel>(this), target = Engine::Ref<Barrel>(targetBarrel)] {
        if (self) self->FinishMount(target);
      });
}

void CollectableBarrel::FinishMount(Engine::Ref<Barrel> targetBarrel) {
  VFXManager::I()->CreateVfxOnPosition(BARREL_UP, GetTransform()->GetPosition());
  // The barrel may have been removed from the grid during the flight; the pickup is then still
  // cleaned up below.
  if (targetBarrel) targetBarrel->SetBarrelProperties(barrelPower);
  // The manager is optional in a scene; without one there is no list to leave.
  if (BarrelSpawnerManager::IsPresent()) BarrelSpawnerManager::I()->RemoveCollectableBarrel(this);
  if (barrelSpawner) Engine::Destroy(barrelSpawner.Get());
  Engine::Destroy(GetGameObject());
}
