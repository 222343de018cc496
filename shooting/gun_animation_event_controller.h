#pragma once
// GunAnimationEventController: sits on a gun's animated part, next to its animator. It drives the gun
// animator and the hand animators (shooting on or off, fire rate, ready trigger) and receives the shoot
// clip's animation event, which fires a volley.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/component.h"

class Gun;

class GunAnimationEventController : public Engine::Component {
 public:
  static inline const std::string PARAM_IS_SHOOTING = "isShooting";
  static inline const std::string PARAM_FIRE_RATE = "fireRate";
  static inline const std::string TRIGGER_READY = "Ready";
  static inline const std::string CLIP_READY = "A_Ready";
  static inline const std::string CLIP_SHOOT = "A_Shoot";
  /// The gun-ready sound in the sound list.
  static constexpr int READY_SOUND_INDEX = 3;

  Engine::Ref<Gun> gun;
  Engine::Ref<Engine::Animator> gunAC;
  /// The hands holding the gun follow the same parameters.
  std::vector<Engine::Ref<Engine::Animator>> handAnimator;
  /// Sound list index played once per volley (not per barrel, so a wide grid does not pile up);
  /// -1 for none.
  int shotSoundIndex = -1;

  void SetFireRate(float fireRate);
  void ShootingEnabled(bool status);
  /// Called by the ready clip: the ready trigger and its sound.
  void PlayGunReadyAnim();
  /// Called by the shoot clip: one volley.
  void Shoot();

  void Start() override;

  REFLECTED(GunAnimationEventController);

 private:
  void SetGunAnimClips();

  /// Made on the first frame on top of the gun animator's controller, with this gun's clips.
  std::unique_ptr<Engine::AnimatorOverrideController> animatorOverrideController;
};
