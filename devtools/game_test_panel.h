#pragma once
// GameTestPanel: the developer panel's operations, each wired to one designer-placed control: camera
// offsets, the money balance, a level jump, forced win or loss, game speed, the frame-rate label and a
// wipe of all saved data. The upgrade fields are placeholders that only echo what was typed.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class InputField;
class Slider;
class Text;
class VirtualCamera;
}  // namespace Engine

/// The number as the panel's slider labels show it: at most one decimal, no trailing zero, halves
/// rounded away from zero (2.25 -> "2.3", 2 -> "2", -0.04 -> "0").
std::string FormatOneDecimal(float value);

class GameTestPanel : public Engine::Component {
 public:
  static constexpr float BASE_FIXED_DELTA_SECONDS = 0.02f;

  glm::vec3 defTranspose{0.0f};  ///< the camera's follow offset when the panel was enabled
  glm::vec3 defComposer{0.0f};   ///< the camera's aim offset when the panel was enabled
  Engine::Ref<Engine::VirtualCamera> gameVirtualCam;
  // Each slider's first child carries the Text that shows its value.
  Engine::Ref<Engine::Slider> camFollowOffSetSliderX, camFollowOffSetSliderY, camFollowOffSetSliderZ;
  Engine::Ref<Engine::Slider> camLookAimOffSetSliderX, camLookAimOffSetSliderY, camLookAimOffSetSliderZ;
  Engine::Ref<Engine::InputField> moneyInputField;
  Engine::Ref<Engine::InputField> fireRateInputField, damageInputField, rangeInputField, incomeInputField;
  Engine::Ref<Engine::Text> currentFireRateText, currentDamageText, currentRangeText, currentIncomeText;
  Engine::Ref<Engine::InputField> customLevelInputField;
  Engine::Ref<Engine::Slider> gameSpeedSlider;
  Engine::Ref<Engine::Text> counterButtonText;  ///< "On" or "Off"
  bool isOverridingSaves = false;               ///< the input handlers do nothing while set

  void OnEnable() override;
  void Start() override;

  void ClearSaveData();
  void SetFPSCounter();
  void UpdateMoneyValue();
  void LoadCustomLevel();
  void LevelCompleted();
  void LevelFailed();
  void SetGameSpeed();
  void ResetGameSpeed();
  void SetFireRateLevel();
  void SetDamageLevel();
  void SetRangeLevel();
  void SetIncomeLevel();
  void SetCamOffSetValues();
  void ResetCamToDefaults();
  void ResetTrackOffSetToDefaults();
  void ResetLookAimOffSetToDefaults();

  REFLECTED(GameTestPanel);

 private:
  void SetSettingsPanelValues();
  void EchoUpgradeLevel(const Engine::Ref<Engine::InputField>& field, const Engine::Ref<Engine::Text>& echo,
                        const char* fieldName);
};
