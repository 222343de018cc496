/*
 * Links the gun's animators with its shots. On start it puts the gun's own clips into the shared
 * animator layout; after that, rate and shooting state are passed as parameters to the gun and
 * hand animators alike. Shoot does the work of a single shot: projectile, haptic, sound and, on a
 * revolver, the magazine turn.
 */
#include "shooting/gun_animation_event_controller.h"

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "feedback/haptic_manager.h"
#include "feedback/sfx_manager.h"
#include "shooting/gun.h"
#include "shooting/revolver.h"
#include "shooting/shooter.h"

REFLECT_TYPE(GunAnimationEventController) {
  type.Field("gun", &GunAnimationEventController::gun)
      .Field("gunAC", &GunAnimationEventController::gunAC)
      .Field("handAnimator", &GunAnimationEventController::handAnimator)
      .Field("shotSoundIndex", &GunAnimationEventController::shotSoundIndex)
      .Method("SetFireRate", &GunAnimationEventController::SetFireRate)
      .Method("ShootingEnabled", &GunAnimationEventController::ShootingEnabled)
      .Method("PlayGunReadyAnim", &GunAnimationEventController::PlayGunReadyAnim)
      .Method("Shoot", &GunAnimationEventController::Shoot);
}

void GunAnimationEventController::Start() { SetGunAnimClips(); }

void GunAnimationEventController::SetGunAnimClips() {
  if (!gunAC || !gunAC->runtimeAnimatorController) {
    Engine::Log::Warning("GunAnimationEventController '{}': no gun animator with a controller is set",
                         GetGameObject()->GetName());
    return;
  }
  // The override is made for this object and wraps the controller already set, so the clips are
  // swapped here without editing the controller that other guns may share.
  animatorOverrideController =
      Engine::Asset::Make<Engine::AnimatorOverrideController>(GetGameObject()->GetName() + " (Override)");
  animatorOverrideController->runtimeAnimatorController = gunAC->runtimeAnimatorController;
  // Every gun shares one animator layout; only the clips differ.
  if (gun && gun->GetGunData()) {
    animatorOverrideController->SetOverride(CLIP_READY, gun->GetGunData()->gunReadyAnim.Get());
    animatorOverrideController->SetOverride(CLIP_SHOOT, gun->GetGunData()->gunShootAnim.Get());
  }
  // Installed last, when the clips are in place. The member keeps hold of the override that the
  // animator now plays from.
  gunAC->runtimeAnimatorController = animatorOverrideController.get();
}

void GunAnimationEventController::SetFireRate(float fireRate) {
  if (gunAC) gunAC->SetFloat(PARAM_FIRE_RATE, fireRate);
  // The hands get the same rate as the gun, otherwise their motion would run out of step with it.
  for (const auto& hand : handAnimator)
    if (hand) hand->SetFloat(PARAM_FIRE_RATE, fireRate);
}

void GunAnimationEventController::ShootingEnabled(bool status) {
  if (gunAC) gunAC->SetBool(PARAM_IS_SHOOTING, status);
  for (const auto& hand : handAnimator)
    if (hand) hand->SetBool(PARAM_IS_SHOOTING, status);
}

void GunAnimationEventController::PlayGunReadyAnim() {
  if (gunAC) gunAC->SetTrigger(TRIGGER_READY);
  SFXManager::I()->PlayClipAtPointWithIndex(READY_SOUND_INDEX);
}

void GunAnimationEventController::Shoot() {
  if (!gun) return;
  if (auto* shooter = gun->GetShooter()) shooter->ShootProjectile();
  HapticManager::I()->Haptic("Shoot");
  // A negative index means the gun has no shot sound; the rest of the shot still runs.
  if (shotSoundIndex >= 0) SFXManager::I()->PlayClipAtPointWithIndex(shotSoundIndex);
  // Looked up on the gun's object at each shot; guns without the component simply skip the turn.
  if (auto* revolver = gun->GetComponent<Revolver>()) revolver->RotateMagazine();
}
