/*
 * Turns bullet hits and trigger contacts into changes of one gate's state and, in the end, into an
 * upgrade for the player. Enabling the gate settles its real type and first look. After that,
 * TakeDamage and OnTriggerEnter both test breakable before mysterious, so the same block decides
 * what a shot and a pass can do. SetGateVal writes the value text and redraws the look with it.
 * Door gates leave gateValue alone when hit and count steps in openValue, with a short cooldown
 * routine between steps.
 */
#include "gates/incremental_gate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "feedback/haptic_manager.h"
#include "shooting/gun.h"
#include "shooting/gun_controller.h"
#include "shooting/shooting_manager.h"

namespace CorvalePackages::IncrementalGate {

REFLECT_ENUM(GateType, {{"Range", GateType::Range},
                        {"Damage", GateType::Damage},
                        {"FireRate", GateType::FireRate},
                        {"Time", GateType::Time},
                        {"Mysterious", GateType::Mysterious},
                        {"Width", GateType::Width},
                        {"Height", GateType::Height}});
REFLECT_ENUM(TimeType, {{"Year", TimeType::Year}, {"Month", TimeType::Month}, {"Day", TimeType::Day}});

// OnGatePassedWhenItsBlocked asks for DestroySafely by the string registered here, so the two must
// be renamed together. The private counters and flags are not listed and start from their
// initialisers.
REFLECT_TYPE(IncrementalGate) {
  type.Field("gateType", &IncrementalGate::gateType)
      .Field("mysteriousGateType", &IncrementalGate::mysteriousGateType)
      .Field("timeType", &IncrementalGate::timeType)
      .Field("rangeMultiplier", &IncrementalGate::rangeMultiplier)
      .Field("damageMultiplier", &IncrementalGate::damageMultiplier)
      .Field("fireRateMultiplier", &IncrementalGate::fireRateMultiplier)
      .Field("bulletCountToRemoveMystery", &IncrementalGate::bulletCountToRemoveMystery)
      .Field("questionMark", &IncrementalGate::questionMark)
      .Field("questionMarkFillImg", &IncrementalGate::questionMarkFillImg)
      .Field("isGateMysterious", &IncrementalGate::isGateMysterious)
      .Field("isDamageable", &IncrementalGate::isDamageable)
      .Field("isIncremental", &IncrementalGate::isIncremental)
      .Field("gateValue", &IncrementalGate::gateValue)
      .Field("maxGateValue", &IncrementalGate::maxGateValue)
      .Field("targetValueForOpen", &IncrementalGate::targetValueForOpen)
      .Field("gateValueText", &IncrementalGate::gateValueText)
      .Field("isHeaderEnabled", &IncrementalGate::isHeaderEnabled)
      .Field("gateTitleText", &IncrementalGate::gateTitleText)
      .Field("headerObj", &IncrementalGate::headerObj)
      .Field("useCustomGateTitle", &IncrementalGate::useCustomGateTitle)
      .Field("customGateTitle", &IncrementalGate::customGateTitle)
      .Field("rootObj", &IncrementalGate::rootObj)
      .Field("positiveWithGateObject", &IncrementalGate::positiveWithGateObject)
      .Field("negativeWithGateObject", &IncrementalGate::negativeWithGateObject)
      .Field("positiveHeightGateObject", &IncrementalGate::positiveHeightGateObject)
      .Field("negativeHeightGateObject", &IncrementalGate::negativeHeightGateObject)
      .Field("negativeGateDoor", &IncrementalGate::negativeGateDoor)
      .Field("positiveGateDoor", &IncrementalGate::positiveGateDoor)
      .Field("patrolObj", &IncrementalGate::patrolObj)
      .Field("punchScaleParent", &IncrementalGate::punchScaleParent)
      .Field("gateTriggerLayers", &IncrementalGate::gateTriggerLayers)
      .Field("sideGate", &IncrementalGate::sideGate)
      .Field("useVfxForInnerColor", &IncrementalGate::useVfxForInnerColor)
      .Field("holographicPlane", &IncrementalGate::holographicPlane)
      .Field("useCustomGatePassVfxColor", &IncrementalGate::useCustomGatePassVfxColor)
      .Field("customParticleColor", &IncrementalGate::customParticleColor)
      .Field("mrColor", &IncrementalGate::mrColor)
      .Field("mrPositiveColor", &IncrementalGate::mrPositiveColor)
      .Field("mrNegativeColor", &IncrementalGate::mrNegativeColor)
      .Field("areaColor", &IncrementalGate::areaColor)
      .Field("areaPositiveColor", &IncrementalGate::areaPositiveColor)
      .Field("areaNegativeColor", &IncrementalGate::areaNegativeColor)
      .Field("gateAreaSprite", &IncrementalGate::gateAreaSprite)
      .Field("gatePassParticle", &IncrementalGate::gatePassParticle)
      .Field("gatePassParticleTr", &IncrementalGate::gatePassParticleTr)
      .Field("isGateBreakable", &IncrementalGate::isGateBreakable)
      .Field("breakableParent", &IncrementalGate::breakableParent)
      .Field("gateBreakableParts", &IncrementalGate::gateBreakableParts)
      .Field("downForceMultiplier", &IncrementalGate::downForceMultiplier)
      .Field("forwardForceMultiplier", &IncrementalGate::forwardForceMultiplier)
      .Field("bulletCountPerExtraction", &IncrementalGate::bulletCountPerExtraction)
      .Field("partCountPerExtraction", &IncrementalGate::partCountPerExtraction)
      .Field("brakePartVfx", &IncrementalGate::brakePartVfx)
      .Field("onBulletHit", &IncrementalGate::onBulletHit)
      .Method("TakeDamage", &IncrementalGate::TakeDamage)
      .Method("IncrementGateValue", &IncrementalGate::IncrementGateValue)
      .Method("SetGateVal", &IncrementalGate::SetGateVal)
      .Method("DestroySafely", &IncrementalGate::DestroySafely);
}

// The rest scale is taken before any punch, so that each punch can return to it and not to a
// half-grown size. The colour changer has to be found before SetInitials runs, because
// ChangeGateMeshColor does nothing without it.
void IncrementalGate::Awake() {
  if (punchScaleParent) initScale = punchScaleParent->GetLocalScale();
  mrColorChanger = GetComponentInChildren<MrColorChanger>(true);
}

void IncrementalGate::OnEnable() { SetInitials(); }

void IncrementalGate::OnDisable() {
  // Deactivation stops the cooldown routine before it can end the cooldown; without this the gate
  // would refuse every hit once it is enabled again.
  if (!gateValueRoutine) return;
  // StartIncrementableEnabledRoutine returns early while this handle is set, so a stale one would
  // leave later door steps without a cooldown.
  gateValueRoutine = {};
  isIncrementable = true;
}

void IncrementalGate::SetInitials() {
  // Goes first because it also writes the title, which the mysterious branch below has to blank
  // again.
  SetGateVal(static_cast<float>(gateValue));
  if (gateValueText) gateValueText->GetGameObject()->SetActive(isIncremental);
  if (gateType == GateType::Mysterious) {
    isGateMysterious = true;
    // TakeDamage handles breakable gates first, so a gate with both flags would have to lose its
    // parts before its question mark could fill. Cleared here, it also hides breakableParent at
    // the end of this method.
    isGateBreakable = false;
    if (questionMark) questionMark->SetActive(true);
    // From here on the flag alone carries the mystery, and gateType holds the type that is
    // revealed and applied.
    gateType = mysteriousGateType;
    if (gateTitleText) gateTitleText->SetText("");
    if (gateValueText) gateValueText->GetGameObject()->SetActive(false);
  }
  if (gateAreaSprite) gateAreaSprite->SetEnabled(!useVfxForInnerColor);
  if (holographicPlane) holographicPlane->SetActive(useVfxForInnerColor);
  if (headerObj) headerObj->SetActive(isHeaderEnabled);
  if (gateTitleText) gateTitleText->GetGameObject()->SetActive(isHeaderEnabled);
  if (breakableParent) breakableParent->GetGameObject()->SetActive(isGateBreakable);
}

void IncrementalGate::SetGateVal(float setVal) {
  // Wired events may hand over any float; keep the conversion inside int's range.
  const double bounded =
      std::isnan(setVal) ? 0.0 : std::clamp(static_cast<double>(setVal), -2147483648.0, 2147483647.0);
  // Zero counts as positive and shows as "+0"; a negative number brings its own minus sign. The
  // fraction is cut off, not rounded: 12.7 shows as "+12" and -3.9 as "-3". NaN fails the
  // comparison and shows as "0".
  std::string text = setVal >= 0 ? "+" : "";
  text += std::to_string(static_cast<int>(std::trunc(bounded)));
  if (gateValueText) gateValueText->SetText(std::move(text));
  SetGateTitleText();
  RefreshLook(setVal);
}

void IncrementalGate::TakeDamage(int bulletHitAmount) {
  if (!isDamageable) return;
  HapticManager::I()->Haptic("Hit");
  // Handlers run before the hit is counted, so they see the gate as it was before this shot.
  onBulletHit.Invoke();
  CustomPunchScaleAnim(punchScaleParent.Get(), initScale, PUNCH_SCALE_MULTIPLIER);
  ++bulletCounter;

  if (isGateBreakable) {
    // With 3 hits per extraction, hits 3, 6 and 9 each break off partCountPerExtraction parts.
    if (bulletCounter == bulletCountPerExtraction) {
      bulletCounter = 0;
      for (int i = 0; i < partCountPerExtraction; ++i) ExtractRandomPartFromGate();
    }
    // The hit that removes the last part only lifts the block; the next one is the first that can
    // change the value.
    if (gateBreakableParts.empty()) isGateBreakable = false;
    return;
  }
  if (isGateMysterious) {
    // With a count of 5, hits 1 to 5 fill the mark and hit 6 reveals title and value. The
    // revealing hit returns as well, so it does not raise the value.
    if (bulletCounter <= bulletCountToRemoveMystery) FillToRemoveMystery();
    if (bulletCounter == bulletCountToRemoveMystery + 1) {
      isGateMysterious = false;
      SetGateTitleText();
      if (questionMark) questionMark->SetActive(false);
      if (gateValueText) gateValueText->GetGameObject()->SetActive(true);
    }
    return;
  }
  if (isIncremental) IncrementGateValue(bulletHitAmount);
}

void IncrementalGate::IncrementGateValue(int bulletHitAmount) {
  if (!isIncrementable) return;
  if (!IsDoorGate()) {
    // A gate at -20 hit for 5 goes to -15; one at 48 with a ceiling of 50 stops at 50.
    gateValue = std::min(gateValue + bulletHitAmount, maxGateValue);
    SetGateVal(static_cast<float>(gateValue));
    return;
  }
  // With a target of 3, hits 1 to 3 each open the door a step, the third also swaps in the open
  // mesh, and a fourth makes the gate collectable. Hits during the cooldown count for nothing
  // here.
  if (openValue < targetValueForOpen) {
    StartIncrementableEnabledRoutine();
    // Raised before the doors move, because OpenGateDoor works out its target weight from
    // openValue.
    ++openValue;
    OpenGateDoor(negativeGateDoor.Get());
    OpenGateDoor(positiveGateDoor.Get());
    if (openValue == targetValueForOpen) ChangeGateMesh(true);
  } else {
    isCollectable = true;
  }
}

void IncrementalGate::StartIncrementableEnabledRoutine() {
  if (gateValueRoutine) return;
  gateValueRoutine = StartRoutine(IncrementableEnabledRoutine());
  isIncrementable = false;
}

Engine::Routine IncrementalGate::IncrementableEnabledRoutine() {
  co_await Engine::WaitForSeconds{INCREMENT_COOLDOWN_SECONDS};
  isIncrementable = true;
  // The handle also marks a running cooldown, so it must be emptied before the next step can start
  // one.
  gateValueRoutine = {};
}

void IncrementalGate::FillToRemoveMystery() {
  if (!questionMarkFillImg) return;
  // A count of 5 adds 0.2 per hit. TakeDamage calls this only while its counter, at least 1, is
  // not above the count, so the divisor is never zero on that path.
  questionMarkFillImg->SetFillAmount(questionMarkFillImg->GetFillAmount() +
                                     1.0f / static_cast<float>(bulletCountToRemoveMystery));
}

int IncrementalGate::GetGateNormalizedYearValue() const {
  if (gateType != GateType::Time) return gateValue;
  switch (timeType) {
    case TimeType::Month:
      // Integer division drops the incomplete year: 30 months give 2, and 800 days give 2 below.
      return gateValue / 12;
    case TimeType::Day:
      return gateValue / 365;
    case TimeType::Year:
      break;
  }
  return gateValue;
}

float IncrementalGate::ApplyGateValueToPlayer() {
  const float v = static_cast<float>(gateValue);
  switch (gateType) {
    case GateType::Range: {
      const float amount = rangeMultiplier * v;
      ShootingManager::I()->UpgradeRangeByGateValue(amount);
      return amount;
    }
    case GateType::Damage: {
      const float amount = damageMultiplier * v;
      if (Gun* gun = GunController::I()->GetCurrentGun())
        gun->IncreaseBarrelsPower(static_cast<int>(std::trunc(amount)));
      return amount;
    }
    case GateType::FireRate: {
      const float amount = fireRateMultiplier * v;
      ShootingManager::I()->UpgradeFireRateByGateValue(amount);
      return amount;
    }
    case GateType::Width:
    case GateType::Height:
      // OnTriggerEnter already turns closed doors away; this check keeps the rule for direct
      // callers too.
      if (isCollectable) {
        if (Gun* gun = GunController::I()->GetCurrentGun())
          gun->SetBarrel(gateType == GateType::Width, gateValue, true);
      }
      return v;
    case GateType::Time:
    case GateType::Mysterious:
      break;
  }
  return v;
}

bool IncrementalGate::IsLayerMaskContainsLayer(int32_t mask, int layer) {
  // The remainder keeps the sign of a negative layer, and shifting by a negative count is
  // undefined; adding 32 turns layer -1 into bit 31. Layer 33 becomes bit 1.
  const int bit = ((layer % 32) + 32) % 32;
  return (static_cast<uint32_t>(mask) >> bit & 1u) != 0;
}

void IncrementalGate::OnTriggerEnter(Engine::Collider* other) {
  if (!IsLayerMaskContainsLayer(gateTriggerLayers, other->GetGameObject()->GetLayer())) return;
  auto* own = GetComponent<Engine::Collider>();
  // Contacts of one step arrive together: a gate switched off earlier in the step (its twin was
  // passed, or it was passed already) must not apply a second time.
  if (own && !own->IsEnabled()) return;
  if (own) own->SetEnabled(false);

  // BreakAllParts clears the breakable flag, but this branch is already chosen, so the pass still
  // gives nothing.
  if (isGateBreakable) {
    BreakAllParts();
    OnGatePassedWhenItsBlocked();
  } else if (isGateMysterious) {
    OnGatePassedWhenItsBlocked();
  } else if (IsDoorGate() && !isCollectable) {
    // A closed door does not count as passed: it sinks without the pass effect and leaves the side
    // gate's collider as it was.
    GateCloseAnim();
    return;
  } else {
    ApplyGateValueToPlayer();
    // Raised on this path only, after the value is applied, so blocked and closed gates are not
    // reported.
    if (onGateTaken.HasHandlers()) onGateTaken.Raise();
    DestroySafely();
    HapticManager::I()->Haptic("Haptic1");
  }
  OnGatePassedFX();
  if (sideGate) {
    // Taking or breaking through one gate of a pair rules out the other.
    if (auto* sideCollider = sideGate->GetComponent<Engine::Collider>()) sideCollider->SetEnabled(false);
  }
}

void IncrementalGate::OnGatePassedWhenItsBlocked() {
  // The gate stays in the scene for two seconds with its own collider already off.
  Invoke("DestroySafely", BLOCKED_GATE_REMOVE_SECONDS);
  HapticManager::I()->Haptic("Haptic1");
}

void IncrementalGate::DestroySafely() {
  // Running animations are stopped first, so that none goes on driving a transform of the removed
  // gate.
  if (gateValueText) Engine::Tweens::Kill(gateValueText->GetTransform());
  if (punchScaleParent) Engine::Tweens::Kill(punchScaleParent);
  if (patrolObj) patrolObj->KillPatrolAnims();
  if (rootObj) Engine::Destroy(rootObj.Get());
}

}  // namespace CorvalePackages::IncrementalGate
