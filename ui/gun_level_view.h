#pragma once
// GunLevelView: the gun's level on the screen, the "Level N" text, the bar towards the next gun and the
// pictures of the held and the next gun. It follows GunController::onGunLevelBarChanged, so the gun
// keeps its state machine and this canvas only draws what the gun announces.

#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shooting/gun_controller.h"

class GunLevelView : public Engine::Component {
 public:
  /// Fill 0..1: progress towards the next gun.
  Engine::Ref<Engine::Image> gunLevelBar;
  Engine::Ref<Engine::Image> currentGunImage;
  /// The next gun in black, or the question mark at the last level.
  Engine::Ref<Engine::Image> nextGunImage;
  Engine::Ref<Engine::Texture> questionMarkSprite;
  Engine::Ref<Engine::Text> gunLevelText;

  // Subscribed for the whole life of the view, not only while shown, so a hidden canvas is up to date
  // when it shows again.
  void Awake() override;
  void OnDestroy() override;

  /// Level text, bar and pictures for `gun`'s experience and level; the bar runs there when animated.
  void SetGunLevelBar(GunController& gun, bool isAnimated);

  REFLECTED(GunLevelView);

 private:
  static constexpr float BAR_STEP_SECONDS = 0.1f;
  static constexpr float BAR_FULL_SECONDS = 0.5f;

  float gunLevelBarTargetFillAmount = 0;
  /// Set while the bar first runs to full on a level-up.
  bool resetGunLevelBar = false;
  Engine::Tween gunLevelBarTween;
  /// The gun of the last refresh, asked again when a level-up's run to full ends.
  Engine::Ref<GunController> shownGun;

  void SetGunLevelText(const GunController& gun);
  void SetGunImagesForLevelBar(const GunController& gun);
  void SetGunLevelBarTargetFillAmount(const GunController& gun);
  /// Runs the bar's fill towards `target` over `seconds`, linearly.
  void TweenBar(float target, float seconds);
};
