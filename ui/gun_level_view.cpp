/*
 * Redraws the gun's level text, pictures and bar whenever the gun controller raises its change
 * event, subscribed in Awake and removed in OnDestroy. Each refresh computes the target fill
 * first, then sets or tweens the bar. A level-up takes two runs: the first ends in a callback that
 * empties the bar and calls SetGunLevelBar again for the rest.
 */
#include "ui/gun_level_view.h"

#include <string>

#include "engine/tween/tweens.h"

REFLECT_TYPE(GunLevelView) {
  type.Field("gunLevelBar", &GunLevelView::gunLevelBar)
      .Field("currentGunImage", &GunLevelView::currentGunImage)
      .Field("nextGunImage", &GunLevelView::nextGunImage)
      .Field("questionMarkSprite", &GunLevelView::questionMarkSprite)
      .Field("gunLevelText", &GunLevelView::gunLevelText);
}

namespace {

// An index past the list, a missing gun or missing gun data counts as 0 experience, so callers
// need no checks of their own.
float TargetExpOf(const GunController& gun, size_t index) {
  const Gun* held = index < gun.gunList.size() ? gun.gunList[index].Get() : nullptr;
  return held && held->GetGunData() ? held->GetGunData()->targetExp : 0.0f;
}

/// 1-based level of `gun` when it names a gun of the list, else 0.
size_t ListedLevel(const GunController& gun) {
  // The level is compared with 1 before the cast, because a negative value would wrap to a huge
  // size_t.
  const int level = gun.GetGunLevel();
  return level >= 1 && static_cast<size_t>(level) <= gun.gunList.size() ? static_cast<size_t>(level) : 0;
}

}  // namespace

void GunLevelView::Awake() { GunController::onGunLevelBarChanged.Add({this, &GunLevelView::SetGunLevelBar}); }

void GunLevelView::OnDestroy() { GunController::onGunLevelBarChanged.Remove({this, &GunLevelView::SetGunLevelBar}); }

void GunLevelView::SetGunLevelText(const GunController& gun) {
  if (gunLevelText) gunLevelText->SetText("Level " + std::to_string(gun.GetGunLevel()));
}

void GunLevelView::SetGunImagesForLevelBar(const GunController& gun) {
  const size_t level = ListedLevel(gun);
  if (level == 0) return;
  const auto spriteOf = [&gun](size_t index) -> Engine::Texture* {
    const Gun* listed = gun.gunList[index].Get();
    return listed && listed->GetGunData() ? listed->GetGunData()->gunSprite.Get() : nullptr;
  };
  if (currentGunImage) currentGunImage->sprite = spriteOf(level - 1);
  if (!nextGunImage) return;
  if (level < gun.gunList.size()) {
    nextGunImage->sprite = spriteOf(level);
    nextGunImage->SetColor(Engine::Color::Black());
  } else {
    nextGunImage->sprite = questionMarkSprite;
    nextGunImage->SetColor(Engine::Color::White());
  }
}

void GunLevelView::SetGunLevelBarTargetFillAmount(const GunController& gun) {
  const size_t level = ListedLevel(gun);
  // A level outside the list keeps the previous target.
  if (level == 0) return;
  const size_t guns = gun.gunList.size();
  const float from = TargetExpOf(gun, level - 1);
  // Thresholds of 100 and 250 with a total of 160 give (160 - 100) / (250 - 100) = 0.4.
  const float to = TargetExpOf(gun, level < guns ? level : guns - 1);
  // At the last gun both ends are the same; the bar shows full there.
  gunLevelBarTargetFillAmount = to > from ? (gun.GetTotalExp() - from) / (to - from) : 1.0f;
}

void GunLevelView::TweenBar(float target, float seconds) {
  // Callers check gunLevelBar and kill the old tween first; the lambdas dereference this raw
  // pointer.
  Engine::Image* bar = gunLevelBar.Get();
  gunLevelBarTween =
      Engine::Tweens::FillTo(
          bar, [bar] { return bar->GetFillAmount(); }, [bar](float fill) { bar->SetFillAmount(fill); }, target, seconds)
          .SetEase(Engine::Ease::Linear);
}

void GunLevelView::SetGunLevelBar(GunController& gun, bool isAnimated) {
  shownGun = &gun;
  SetGunLevelText(gun);
  SetGunLevelBarTargetFillAmount(gun);
  SetGunImagesForLevelBar(gun);
  if (!gunLevelBar || gun.gunList.empty()) return;

  // From the last gun's threshold on, the bar runs to full even when isAnimated is false, and no
  // completion callback is attached.
  if (gun.GetTotalExp() >= TargetExpOf(gun, gun.gunList.size() - 1)) {
    gunLevelBarTween.Kill();
    TweenBar(1, BAR_FULL_SECONDS);
    return;
  }
  // A bar tween still running from before would otherwise overwrite the value set here.
  gunLevelBarTween.Kill();
  if (!isAnimated) {
    gunLevelBar->SetFillAmount(gunLevelBarTargetFillAmount);
    return;
  }
  if (gunLevelBarTargetFillAmount < gunLevelBar->GetFillAmount()) {
    // A level-up: run to full first, then from empty to the new level's fill.
    gunLevelBarTargetFillAmount = 1;
    resetGunLevelBar = true;
  }
  TweenBar(gunLevelBarTargetFillAmount, BAR_STEP_SECONDS);
  gunLevelBarTween.OnComplete([self = Engine::Ref<GunLevelView>(this)] {
    if (!self || !self->resetGunLevelBar) return;
    if (self->gunLevelBar) self->gunLevelBar->SetFillAmount(0);
    if (self->shownGun) self->SetGunLevelBar(*self->shownGun, true);
    // Cleared only after the second run has been started, so that run's own completion returns at
    // once instead of emptying the bar again.
    self->resetGunLevelBar = false;
  });
}
