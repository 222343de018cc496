/*
 * Handles the buttons, sliders and input fields of an in-game test panel. Typed values pass
 * through ReadInt or ReadFloat, which log a warning and stop the change when the text does not
 * parse. Camera offsets travel both ways: the sliders write them to the virtual camera, and the
 * resets write the remembered defaults to the camera and back onto the sliders. Those defaults
 * must be taken from the camera before a reset uses them. While isOverridingSaves is true, the
 * money, level and upgrade handlers do nothing.
 */
#include "devtools/game_test_panel.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "core/fps_display.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "economy/currency_manager.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

REFLECT_TYPE(GameTestPanel) {
  type.Field("defTranspose", &GameTestPanel::defTranspose)
      .Field("defComposer", &GameTestPanel::defComposer)
      .Field("gameVirtualCam", &GameTestPanel::gameVirtualCam)
      .Field("camFollowOffSetSliderX", &GameTestPanel::camFollowOffSetSliderX)
      .Field("camFollowOffSetSliderY", &GameTestPanel::camFollowOffSetSliderY)
      .Field("camFollowOffSetSliderZ", &GameTestPanel::camFollowOffSetSliderZ)
      .Field("camLookAimOffSetSliderX", &GameTestPanel::camLookAimOffSetSliderX)
      .Field("camLookAimOffSetSliderY", &GameTestPanel::camLookAimOffSetSliderY)
      .Field("camLookAimOffSetSliderZ", &GameTestPanel::camLookAimOffSetSliderZ)
      .Field("moneyInputField", &GameTestPanel::moneyInputField)
      .Field("fireRateInputField", &GameTestPanel::fireRateInputField)
      .Field("damageInputField", &GameTestPanel::damageInputField)
      .Field("rangeInputField", &GameTestPanel::rangeInputField)
      .Field("incomeInputField", &GameTestPanel::incomeInputField)
      .Field("currentFireRateText", &GameTestPanel::currentFireRateText)
      .Field("currentDamageText", &GameTestPanel::currentDamageText)
      .Field("currentRangeText", &GameTestPanel::currentRangeText)
      .Field("currentIncomeText", &GameTestPanel::currentIncomeText)
      .Field("customLevelInputField", &GameTestPanel::customLevelInputField)
      .Field("gameSpeedSlider", &GameTestPanel::gameSpeedSlider)
      .Field("counterButtonText", &GameTestPanel::counterButtonText)
      .Field("isOverridingSaves", &GameTestPanel::isOverridingSaves)
      .Method("ClearSaveData", &GameTestPanel::ClearSaveData)
      .Method("SetFPSCounter", &GameTestPanel::SetFPSCounter)
      .Method("UpdateMoneyValue", &GameTestPanel::UpdateMoneyValue)
      .Method("LoadCustomLevel", &GameTestPanel::LoadCustomLevel)
      .Method("LevelCompleted", &GameTestPanel::LevelCompleted)
      .Method("LevelFailed", &GameTestPanel::LevelFailed)
      .Method("SetGameSpeed", &GameTestPanel::SetGameSpeed)
      .Method("ResetGameSpeed", &GameTestPanel::ResetGameSpeed)
      .Method("SetFireRateLevel", &GameTestPanel::SetFireRateLevel)
      .Method("SetDamageLevel", &GameTestPanel::SetDamageLevel)
      .Method("SetRangeLevel", &GameTestPanel::SetRangeLevel)
      .Method("SetIncomeLevel", &GameTestPanel::SetIncomeLevel)
      .Method("SetCamOffSetValues", &GameTestPanel::SetCamOffSetValues)
      .Method("ResetCamToDefaults", &GameTestPanel::ResetCamToDefaults)
      .Method("ResetTrackOffSetToDefaults", &GameTestPanel::ResetTrackOffSetToDefaults)
      .Method("ResetLookAimOffSetToDefaults", &GameTestPanel::ResetLookAimOffSetToDefaults);
}

// Rounds to whole tenths first and then works on integers, so the digits cannot disagree with the
// rounding: 2.34 becomes 23 tenths and prints "2.3", and 3 becomes 30 tenths and prints "3". The
// value must be finite, as llround has no defined result otherwise.
std::string FormatOneDecimal(float value) {
  const long long tenths = std::llround(static_cast<double>(value) * 10.0);
  // Catches small negatives too: -0.04 rounds to 0 tenths and prints "0", not "-0".
  if (tenths == 0) return "0";
  const long long whole = tenths / 10;
  // The remainder takes the sign of tenths, so -15 gives -5; without llabs the text would read
  // "-1.-5".
  const long long decimal = std::llabs(tenths % 10);
  // Integer division loses the sign between -1 and 0: -0.3 is -3 tenths, whole is 0, and the minus
  // has to be added by hand. From -1 downwards whole carries it already.
  const char* sign = (tenths < 0 && whole == 0) ? "-" : "";
  if (decimal == 0) return fmt::format("{}", whole);
  return fmt::format("{}{}.{}", sign, whole, decimal);
}

namespace {

constexpr const char* NO_CAMERA = "Virtual camera is null";
constexpr const char* UPGRADE_REMINDER = "Please implement your upgrade system in to test panel";

// An unset slider counts as 0, so SetCamOffSetValues writes 0 to that axis.
float SliderValue(const Engine::Ref<Engine::Slider>& slider) { return slider ? slider->GetValue() : 0.0f; }

// The label is the Text on the slider's first child, so the order of the children matters. A
// slider without one is passed over without a warning.
void RefreshLabel(const Engine::Ref<Engine::Slider>& slider) {
  if (!slider) return;
  Engine::Transform* transform = slider->GetGameObject()->GetTransform();
  if (transform->GetChildCount() == 0) return;
  if (auto* label = transform->GetChild(0)->GetGameObject()->GetComponent<Engine::Text>())
    label->SetText(FormatOneDecimal(slider->GetValue()));
}

/// Puts the slider at `value` and refreshes its label.
void ShowOnSlider(const Engine::Ref<Engine::Slider>& slider, float value) {
  if (!slider) return;
  // The sliders' own events call back into the panel; the camera already holds this value.
  slider->SetValueWithoutNotify(value);
  // Since the silent set calls no handler, the label would keep its old number without this.
  RefreshLabel(slider);
}

/// The field as an int; logs a warning naming the field when it holds no whole number.
bool ReadInt(const Engine::Ref<Engine::InputField>& field, const char* fieldName, int& out) {
  // An unset field fails like bad text does, and the warning then shows empty quotes.
  if (field && field->TryGetInt(out)) return true;
  Engine::Log::Warning("GameTestPanel: {} \"{}\" is not a whole number; nothing changed", fieldName,
                       field ? field->GetText() : std::string());
  return false;
}

bool ReadFloat(const Engine::Ref<Engine::InputField>& field, const char* fieldName, float& out) {
  // Infinity and NaN are turned away even if the field parses them; either would spoil the balance
  // that UpdateMoneyValue works out.
  if (field && field->TryGetFloat(out) && std::isfinite(out)) return true;
  Engine::Log::Warning("GameTestPanel: {} \"{}\" is not a number; nothing changed", fieldName,
                       field ? field->GetText() : std::string());
  return false;
}

/// The game manager of the loaded scenes, without making one up: a stand-in would run no level.
Managers::GameManager* FindGameManager(const char* operation) {
  auto* manager = Engine::FindObjectOfType<Managers::GameManager>();
  if (!manager) Engine::Log::Warning("GameTestPanel: {}: no game manager in the scene", operation);
  return manager;
}

}  // namespace

void GameTestPanel::OnEnable() { SetSettingsPanelValues(); }

// The resets write defTranspose and defComposer to the camera, so OnEnable has to have filled them
// by now; otherwise the camera's own offsets would be overwritten. Their use here is to bring the
// six sliders in line with the camera.
void GameTestPanel::Start() {
  ResetTrackOffSetToDefaults();
  ResetLookAimOffSetToDefaults();
  SetSettingsPanelValues();
}

// Takes whatever offsets the camera holds at this moment as the new defaults. Without a camera the
// old defaults stay.
void GameTestPanel::SetSettingsPanelValues() {
  // Holds off the handlers that check this flag until the defaults are taken.
  isOverridingSaves = true;
  if (Engine::VirtualCamera* camera = gameVirtualCam.Get()) {
    defTranspose = camera->followOffset;
    defComposer = camera->trackedObjectOffset;
  } else {
    Engine::Log::Warning("{}", NO_CAMERA);
  }
  isOverridingSaves = false;
}

void GameTestPanel::ResetTrackOffSetToDefaults() {
  Engine::VirtualCamera* camera = gameVirtualCam.Get();
  if (!camera) {
    Engine::Log::Warning("{}", NO_CAMERA);
    return;
  }
  // The camera is set directly, because the sliders are updated silently and will not pass the
  // value on.
  camera->followOffset = defTranspose;
  ShowOnSlider(camFollowOffSetSliderX, defTranspose.x);
  ShowOnSlider(camFollowOffSetSliderY, defTranspose.y);
  ShowOnSlider(camFollowOffSetSliderZ, defTranspose.z);
}

void GameTestPanel::ResetLookAimOffSetToDefaults() {
  Engine::VirtualCamera* camera = gameVirtualCam.Get();
  if (!camera) {
    Engine::Log::Warning("{}", NO_CAMERA);
    return;
  }
  camera->trackedObjectOffset = defComposer;
  ShowOnSlider(camLookAimOffSetSliderX, defComposer.x);
  ShowOnSlider(camLookAimOffSetSliderY, defComposer.y);
  ShowOnSlider(camLookAimOffSetSliderZ, defComposer.z);
}

void GameTestPanel::ResetCamToDefaults() {
  ResetTrackOffSetToDefaults();
  ResetLookAimOffSetToDefaults();
}

// Any one slider's change rewrites all six numbers, so the other five must already show the
// camera's values, or their axes would jump. The resets see to that.
void GameTestPanel::SetCamOffSetValues() {
  Engine::VirtualCamera* camera = gameVirtualCam.Get();
  if (!camera) {
    Engine::Log::Warning("{}", NO_CAMERA);
    return;
  }
  camera->followOffset = {SliderValue(camFollowOffSetSliderX), SliderValue(camFollowOffSetSliderY),
                          SliderValue(camFollowOffSetSliderZ)};
  camera->trackedObjectOffset = {SliderValue(camLookAimOffSetSliderX), SliderValue(camLookAimOffSetSliderY),
                                 SliderValue(camLookAimOffSetSliderZ)};
  // The list holds pointers, which spares copying the six references.
  for (const auto* slider : {&camFollowOffSetSliderX, &camFollowOffSetSliderY, &camFollowOffSetSliderZ,
                             &camLookAimOffSetSliderX, &camLookAimOffSetSliderY, &camLookAimOffSetSliderZ})
    RefreshLabel(*slider);
}

// Brings the balance to the typed amount by adding the difference: with 120 held and 50 typed, the
// change is -70. An unreadable field leaves the balance as it is.
void GameTestPanel::UpdateMoneyValue() {
  if (isOverridingSaves) return;
  float target = 0;
  if (!ReadFloat(moneyInputField, "moneyInputField", target)) return;
  auto* currencies = CurrencySystem::CurrencyManager::I();
  using namespace CurrencySystem;
  CurrencySO* soft = currencies->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
  // Checked before the difference is taken, since both the reading and the change need the
  // currency.
  if (!soft) {
    Engine::Log::Warning("GameTestPanel: no soft Dollar currency is registered; the balance is unchanged");
    return;
  }
  // One signed change rather than a set, so the new balance is saved and announced like any other.
  currencies->IncreaseAmount(soft, target - currencies->GetAmount(soft));
}

// Starts the typed level by raising startByLevelNumber for this one load. The flag drops again as
// soon as LoadCurrentLevel returns, so the load has to read the flag and the number before then.
void GameTestPanel::LoadCustomLevel() {
  if (isOverridingSaves) return;
  int levelNumber = 0;
  if (!ReadInt(customLevelInputField, "customLevelInputField", levelNumber)) return;
  Managers::LevelManager* levels = Managers::LevelManager::I();
  if (!levels) {
    Engine::Log::Warning("GameTestPanel: LoadCustomLevel: no level manager is active");
    return;
  }
  // Both fields must be set ahead of LoadCurrentLevel, which takes no arguments.
  levels->startByLevelNumber = true;
  levels->startLevelNumber = levelNumber;
  levels->LoadCurrentLevel();
  // The load may have replaced the scene; look the manager up again before clearing the flag.
  if (Managers::LevelManager* after = Managers::LevelManager::I()) after->startByLevelNumber = false;
}

void GameTestPanel::LevelCompleted() {
  // FindGameManager has already logged the warning when it returns null, so nothing more is said
  // here.
  if (auto* manager = FindGameManager("LevelCompleted")) manager->LevelCompleted();
}

void GameTestPanel::LevelFailed() {
  if (auto* manager = FindGameManager("LevelFailed")) manager->LevelFailed();
}

void GameTestPanel::SetGameSpeed() {
  if (!gameSpeedSlider) {
    Engine::Log::Warning("GameTestPanel: SetGameSpeed: gameSpeedSlider is not set");
    return;
  }
  Engine::Time::SetTimeScale(gameSpeedSlider->GetValue());
  // The fixed step keeps its ratio to the time scale: at 2 it is twice BASE_FIXED_DELTA_SECONDS,
  // at 0.5 half of it. The scale is read back from Time, so the step follows the value that Time
  // holds.
  Engine::Time::SetFixedDeltaTime(Engine::Time::TimeScale() * BASE_FIXED_DELTA_SECONDS);
}

// Works without a slider too, since the normal speed is a constant; only the display needs it.
void GameTestPanel::ResetGameSpeed() {
  Engine::Time::SetTimeScale(1.0f);
  Engine::Time::SetFixedDeltaTime(BASE_FIXED_DELTA_SECONDS);
  // Set silently, so that the slider does not call SetGameSpeed for a speed that is already in
  // place.
  if (gameSpeedSlider) gameSpeedSlider->SetValueWithoutNotify(1.0f);
}

void GameTestPanel::SetFPSCounter() {
  auto* manager = Engine::FindObjectOfType<Managers::GameManager>();
  // The display is looked for on the game manager's own object; if either is absent, the button
  // does nothing and logs nothing.
  FPSDisplay* display = manager ? manager->GetComponent<FPSDisplay>() : nullptr;
  if (!display) return;
  display->SetEnabled(!display->IsEnabled());
  // Read after the switch, so the text names the new state.
  if (counterButtonText) counterButtonText->SetText(display->IsEnabled() ? "On" : "Off");
}

// Empties the whole current store, not just the progress. Values that running objects already hold
// in memory are not reset here.
void GameTestPanel::ClearSaveData() { Engine::KeyValueStore::Current().DeleteAll(); }

// The shared path of the four level setters below. The echo shows the parsed number rather than
// the raw text, and it keeps its old content when the field cannot be read.
void GameTestPanel::EchoUpgradeLevel(const Engine::Ref<Engine::InputField>& field,
                                     const Engine::Ref<Engine::Text>& echo, const char* fieldName) {
  if (isOverridingSaves) return;
  int level = 0;
  if (!ReadInt(field, fieldName, level)) return;
  if (echo) echo->SetText(fmt::format("{}", level));
  Engine::Log::Warning("{}", UPGRADE_REMINDER);
}

// The name string serves only the warning in ReadInt, so it must be kept equal to the member's
// name by hand, here and in the three setters below.
void GameTestPanel::SetFireRateLevel() {
  EchoUpgradeLevel(fireRateInputField, currentFireRateText, "fireRateInputField");
}
void GameTestPanel::SetDamageLevel() { EchoUpgradeLevel(damageInputField, currentDamageText, "damageInputField"); }
void GameTestPanel::SetRangeLevel() { EchoUpgradeLevel(rangeInputField, currentRangeText, "rangeInputField"); }
void GameTestPanel::SetIncomeLevel() { EchoUpgradeLevel(incomeInputField, currentIncomeText, "incomeInputField"); }
