#pragma once
// TotalPowerView: the world-space label over the gun with the sum of its barrels' powers. It sits on
// the label's own object, stands where the held gun's data puts it, faces the camera every frame and
// follows GunController::onTotalPowerChanged.

#include "engine/render/text_mesh.h"
#include "shooting/gun_controller.h"

class TotalPowerView : public Engine::Component {
 public:
  Engine::Ref<Engine::TextMesh> totalPowerText;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  /// The held gun's total power on the label; punched when animated.
  void SetTotalPowerText(GunController& gun, bool isAnimated);

  REFLECTED(TotalPowerView);

 private:
  static constexpr float POWER_PUNCH_SECONDS = 0.2f;

  void TotalPowerTextPunchAnim(float seconds);
};
