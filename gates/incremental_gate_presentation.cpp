// The look of an IncrementalGate: title, colours by sign, open and closed door meshes, punches, the
// sinking of a closed door gate, pass particles and parts breaking off.

#include <cctype>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "feedback/vfx_manager.h"
#include "gates/incremental_gate.h"

namespace CorvalePackages::IncrementalGate {

namespace {

constexpr float DOOR_OPEN_WEIGHT = 100.0f;
constexpr float DOOR_STEP_SECONDS = 0.1f;
// One way only: a whole punch, out and back, takes 0.16 seconds.
constexpr float PUNCH_HALF_SECONDS = 0.08f;
constexpr float CLOSE_SINK_Y = -8.0f;
constexpr float CLOSE_SINK_SECONDS = 0.5f;
// A broken part keeps its size for 1.5 seconds and then shrinks for 0.5, so it is gone after 2
// seconds.
constexpr float PART_SHRINK_DELAY_SECONDS = 1.5f;
constexpr float PART_SHRINK_SECONDS = 0.5f;
// Has to equal a vfxId in VFXManager's list; an id it does not find gives a log warning and no
// effect.
const std::string OPEN_GATE_VFX = "BlueGate Particle";

}  // namespace

const char* IncrementalGate::GateTypeName(GateType type) {
  switch (type) {
    case GateType::Range:
      return "Range";
    case GateType::Damage:
      return "Damage";
    case GateType::FireRate:
      return "FireRate";
    case GateType::Time:
      return "Time";
    case GateType::Mysterious:
      return "Mysterious";
    case GateType::Width:
      return "Width";
    case GateType::Height:
      return "Height";
  }
  // Reached only by a number outside the enum; the title is then empty.
  return "";
}

std::string IncrementalGate::NormalizeGateTitleFromEnum(std::string_view input) {
  std::string result;
  result.reserve(input.size() + 4);
  for (size_t i = 0; i < input.size(); ++i) {
    // Each capital after the first character gets a space before it: "FireRate" becomes "Fire
    // Rate", while "Range" stays whole. The cast is needed because isupper is undefined for
    // negative char values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(input[i]))) result += ' ';
    result += input[i];
  }
  return result;
}

void IncrementalGate::SetGateTitleText() {
  if (!gateTitleText) return;
  if (useCustomGateTitle) {
    gateTitleText->SetText(customGateTitle);
    return;
  }
  // Upper-casing byte by byte in the C locale: the type names are ASCII, so no culture can turn an i
  // into a dotted capital I here.
  std::string title = NormalizeGateTitleFromEnum(GateTypeName(gateType));
  // Comes after the splitting, which relies on the capitals: "FIRERATE" would be split at every
  // letter. A custom title skips both steps and shows as typed.
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  gateTitleText->SetText(std::move(title));
}

void IncrementalGate::RefreshLook(float setVal) {
  const bool positive = setVal >= 0;
  if (gateAreaSprite) {
    gateAreaSprite->SetColor(isIncremental ? (positive ? areaPositiveColor : areaNegativeColor) : areaColor);
  }
  // Door gates show their state by swapping meshes, so they leave before the mesh colour is set.
  // Every SetGateVal on an incremental door gate therefore shows the closed mesh;
  // IncrementGateValue switches to the open one at the last step.
  if (isIncremental && IsDoorGate()) {
    ChangeGateMesh(false);
    return;
  }
  ChangeGateMeshColor(isIncremental ? (positive ? mrPositiveColor : mrNegativeColor) : mrColor);
}

void IncrementalGate::ChangeGateMeshColor(Engine::Color targetColor) {
  if (mrColorChanger) mrColorChanger->ChangeColor(targetColor);
}

void IncrementalGate::ChangeGateMesh(bool isPositive) {
  Engine::GameObject* positiveObj = nullptr;
  Engine::GameObject* negativeObj = nullptr;
  if (gateType == GateType::Width) {
    positiveObj = positiveWithGateObject.Get();
    negativeObj = negativeWithGateObject.Get();
  } else if (gateType == GateType::Height) {
    positiveObj = positiveHeightGateObject.Get();
    negativeObj = negativeHeightGateObject.Get();
  } else {
    return;
  }
  if (positiveObj && positiveObj->ActiveSelf() != isPositive) positiveObj->SetActive(isPositive);
  // The closed mesh must be the opposite of isPositive, so being equal to it means a switch is
  // due. Both tests skip objects already in the right state.
  if (negativeObj && negativeObj->ActiveSelf() == isPositive) negativeObj->SetActive(!isPositive);
  if (isPositive && positiveObj)
    VFXManager::I()->CreateVfxOnTransform(OPEN_GATE_VFX, positiveObj->GetTransform(), true);
}

void IncrementalGate::OpenGateDoor(Engine::SkinnedMeshRenderer* gateDoor) {
  if (!gateDoor || targetValueForOpen <= 0) return;
  const float start = gateDoor->GetBlendShapeWeight(0);
  // The target follows from the step count and not from the current weight, so a hit during a
  // running step loses no progress. With 4 steps the targets are 25, 50, 75 and 100. The check
  // above keeps the divisor positive.
  const float target = DOOR_OPEN_WEIGHT * static_cast<float>(openValue) / static_cast<float>(targetValueForOpen);
  Engine::Tweens::Kill(gateDoor);
  Engine::Tweens::Float(start, target, DOOR_STEP_SECONDS,
                        [door = Engine::Ref<Engine::SkinnedMeshRenderer>(gateDoor)](float weight) {
                          if (door) door->SetBlendShapeWeight(0, weight);
                        })
      .SetEase(Engine::Ease::Linear);
}

void IncrementalGate::CustomPunchScaleAnim(Engine::Transform* punchTransform, glm::vec3 initScale,
                                           float punchScaleMultiplier) {
  // A hit during a running punch starts no second one, so rapid fire cannot pile up scale. Height
  // is left alone: a rest scale of (2, 1, 2) grows to (2.15, 1, 2.15) and returns.
  if (!punchTransform || Engine::Tweens::IsTweening(punchTransform)) return;
  const glm::vec3 punched{initScale.x * punchScaleMultiplier, initScale.y, initScale.z * punchScaleMultiplier};
  Engine::Tweens::Scale(punchTransform, punched, PUNCH_HALF_SECONDS)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([target = Engine::Ref<Engine::Transform>(punchTransform), initScale] {
        if (target) Engine::Tweens::Scale(target, initScale, PUNCH_HALF_SECONDS);
      });
}

void IncrementalGate::GateCloseAnim() {
  if (!patrolObj) {
    // Nothing to sink: the gate still has to go.
    DestroySafely();
    return;
  }
  Engine::Transform* sinking = patrolObj->GetTransform();
  // Stops tweens on this transform first, since they would pull against the sinking.
  Engine::Tweens::Kill(sinking);
  Engine::Tweens::LocalMoveY(sinking, CLOSE_SINK_Y, CLOSE_SINK_SECONDS)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self = Engine::Ref<IncrementalGate>(this)] {
        if (self) self->DestroySafely();
      });
}

void IncrementalGate::OnGatePassedFX() {
  if (!gatePassParticle || !gatePassParticleTr) return;
  Engine::GameObject* clone =
      Engine::Instantiate(*gatePassParticle, gatePassParticleTr->GetPosition(), gatePassParticleTr->GetRotation());
  // Only the one particle system found is coloured; further layers of the effect keep their own
  // colours.
  if (clone) SetGateParticleColor(clone->GetComponentInChildren<Engine::ParticleSystem>(true));
}

void IncrementalGate::SetGateParticleColor(Engine::ParticleSystem* particle) {
  if (!particle) return;
  Engine::Color color = mrColor;
  if (useCustomGatePassVfxColor) {
    color = customParticleColor;
  } else if (isIncremental) {
    // Zero counts as positive, as in RefreshLook. The colours come from the area set, not the mesh
    // set, and a custom colour wins over both.
    color = gateValue < 0 ? areaNegativeColor : areaPositiveColor;
  }
  particle->SetStartColor(color);
}

void IncrementalGate::ExtractRandomPartFromGate() {
  if (gateBreakableParts.empty()) return;
  const int index = Engine::Random::Range(0, static_cast<int>(gateBreakableParts.size()));
  // Copied, not referenced: erase_if below moves the list's elements while it compares them with
  // this part, and a reference would change under it.
  const Engine::Ref<Engine::Transform> part = gateBreakableParts[static_cast<size_t>(index)];
  if (part) {
    if (auto* body = part->GetGameObject()->GetComponent<Engine::Rigidbody>()) BreakThePart(body);
  }
  // A part destroyed elsewhere counts as gone, so the list cannot jam on it.
  std::erase_if(gateBreakableParts, [&part](const Engine::Ref<Engine::Transform>& p) { return !p || p == part; });
}

void IncrementalGate::BreakThePart(Engine::Rigidbody* partRb) {
  if (!partRb) return;
  Engine::Transform* partTr = partRb->GetTransform();
  // Detached so that destroying the gate's root does not take the falling part along before it has
  // shrunk.
  partTr->SetParent(nullptr, true);
  // A kinematic body ignores forces, so this must come before the push. Multipliers of 2 down and
  // 3 forward give an impulse of (0, -2, 3).
  partRb->SetIsKinematic(false);
  partRb->AddForce(glm::vec3(0, -downForceMultiplier, forwardForceMultiplier), Engine::ForceMode::Impulse);
  Engine::Tweens::Scale(partTr, 0.0f, PART_SHRINK_SECONDS)
      .SetDelay(PART_SHRINK_DELAY_SECONDS)
      .OnComplete([part = Engine::Ref<Engine::Transform>(partTr)] {
        if (part) Engine::Destroy(part->GetGameObject());
      });
  if (brakePartVfx) {
    Engine::Instantiate(*brakePartVfx, partTr->GetPosition(), brakePartVfx->GetTransform()->GetLocalRotation());
  }
}

void IncrementalGate::BreakAllParts() {
  // BreakThePart does not touch the list, so it can be walked here and emptied afterwards.
  // Emptying it keeps a later extraction from breaking the same part twice.
  for (const auto& part : gateBreakableParts) {
    if (!part) continue;
    BreakThePart(part->GetGameObject()->GetComponent<Engine::Rigidbody>());
  }
  gateBreakableParts.clear();
  isGateBreakable = false;
}

}  // namespace CorvalePackages::IncrementalGate
