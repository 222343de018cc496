/*
 * Keeps a barrel's power and shows it in two ways, as the colour of its mesh and as an optional
 * text label. The two are refreshed separately: changing the power does not rewrite the label, so
 * callers follow up with SetBarrelPowerText. The shared gun controller's state decides whether a
 * power that is handed in is used at all.
 */
#include "shooting/barrel.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "shooting/gun_controller.h"
#include "shooting/upgrade_boost.h"

REFLECT_TYPE(Barrel) {
  type.Field("isCollectable", &Barrel::isCollectable)
      .Field("barrelData", &Barrel::barrelData)
      .Field("power", &Barrel::power)
      .Field("barrelPowerText", &Barrel::barrelPowerText)
      .Field("barrelPowerBG", &Barrel::barrelPowerBG)
      .Field("barrelPowerCanvas", &Barrel::barrelPowerCanvas)
      .Field("fireParticle", &Barrel::fireParticle)
      .Field("fireParticleTarget", &Barrel::fireParticleTarget)
      .Field("barrelMesh", &Barrel::barrelMesh)
      .Method("SetPower", &Barrel::SetPower)
      .Method("IncreasePower", &Barrel::IncreasePower)
      .Method("SetBarrelPowerText", &Barrel::SetBarrelPowerText)
      .Method("SpawnFireParticle", &Barrel::SpawnFireParticle);
}

namespace {

constexpr float POWER_TEXT_PUNCH_SECONDS = 0.1f;

}  // namespace

void Barrel::Awake() {
  // A collectable keeps the power stored on it; other barrels start from the base power. Both are
  // then coloured by the result.
  if (!isCollectable) power = GetBasePower();
  SetBarrelProperties(power);
}

int Barrel::GetBasePower() const {
  if (!barrelData) {
    Engine::Log::Warning("Barrel '{}': no barrelData is set; its base power is 0", GetGameObject()->GetName());
    return 0;
  }
  // The boost loses its fraction before it is added: a data power of 10 and a boost of 2.7 give
  // 12.
  return barrelData->power + static_cast<int>(std::trunc(UpgradeBoost::Get(UpgradeBoost::POWER)));
}

void Barrel::SetPower(int value) {
  power = GunController::I()->currentState == GunState::Idle ? GetBasePower() : value;
}

void Barrel::IncreasePower(int value) {
  power += value;
  SetBarrelProperties(power);
}

void Barrel::SetBarrelProperties(int powerValue) {
  if (!barrelMesh || !barrelData) return;
  barrelMesh->GetMaterial()->SetColor(barrelData->GetBarrelColor(powerValue));
}

Engine::Color Barrel::GetColor() const {
  if (!barrelMesh) return Engine::Color::White();
  // Read back from the material, so it shows the value last given to SetBarrelProperties, which
  // can differ from power after a SetPower.
  return barrelMesh->GetMaterial()->GetColor();
}

void Barrel::SetBarrelPowerText(bool isAnimated) {
  if (barrelPowerText) barrelPowerText->SetText(std::to_string(power));
  if (isAnimated) PowerTextPunchAnim(POWER_TEXT_PUNCH_SECONDS);
}

void Barrel::PowerTextPunchAnim(float seconds) {
  if (!barrelPowerCanvas) return;
  Engine::Transform* label = barrelPowerCanvas->GetTransform();
  // A punch cut short leaves the label at an odd scale; starting again from 1 keeps quick repeats
  // from adding up.
  label->SetLocalScale(glm::vec3(1.0f));
  Engine::Tweens::Kill(label);
  Engine::Tweens::PunchScale(label, glm::vec3(0.1f), seconds, {.vibrato = 1, .elasticity = 1})
      .OnComplete([label = Engine::Ref<Engine::Transform>(label)] {
        // The label may be destroyed before the punch ends, hence the test.
        if (label) label->SetLocalScale(glm::vec3(1.0f));
      });
}

void Barrel::SpawnFireParticle() {
  if (fireParticle) Engine::Instantiate(*fireParticle, fireParticleTarget.Get());
}
