/*
 * Keeps the gun's power label up to date: the event sets its text and local position, and Update
 * turns it to the camera. The event is static, so the subscription made in Awake must be removed
 * in OnDestroy or it would outlast the label.
 */
#include "ui/total_power_view.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

REFLECT_TYPE(TotalPowerView) { type.Field("totalPowerText", &TotalPowerView::totalPowerText); }

void TotalPowerView::Awake() { GunController::onTotalPowerChanged.Add({this, &TotalPowerView::SetTotalPowerText}); }

void TotalPowerView::OnDestroy() {
  GunController::onTotalPowerChanged.Remove({this, &TotalPowerView::SetTotalPowerText});
}

void TotalPowerView::Update() {
  // A text mesh reads along its forward, so facing the camera means looking the way the camera looks.
  if (Engine::Camera* camera = Engine::Camera::GetMain())
    GetTransform()->SetRotation(camera->GetTransform()->GetRotation());
}

void TotalPowerView::SetTotalPowerText(GunController& gun, bool isAnimated) {
  // With no gun held, the label keeps its last text and place.
  if (Gun* held = gun.GetCurrentGun()) {
    // Each gun carries its label at its own height.
    if (const GunData* data = held->GetGunData()) GetTransform()->SetLocalPosition(data->barrelCountCanvasPosition);
    if (totalPowerText) totalPowerText->SetText(std::to_string(held->GetTotalPower()));
  }
  if (isAnimated) TotalPowerTextPunchAnim(POWER_PUNCH_SECONDS);
}

void TotalPowerView::TotalPowerTextPunchAnim(float seconds) {
  Engine::Transform* label = GetTransform();
  // Power changes can come faster than a punch lasts. Going back to scale 1 and stopping the
  // running tween keeps one punch from building on the swollen size of the last.
  label->SetLocalScale(glm::vec3(1.0f));
  Engine::Tweens::Kill(label);
  Engine::Tweens::PunchScale(label, glm::vec3(0.1f), seconds, {.vibrato = 1, .elasticity = 1})
      .OnComplete([label = Engine::Ref<Engine::Transform>(label)] {
        // The label may be gone by the time the punch ends, hence the check on the captured Ref.
        if (label) label->SetLocalScale(glm::vec3(1.0f));
      });
}
