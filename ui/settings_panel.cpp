/*
 * Shows and flips the two player settings. The panel keeps no copy of them: each toggle reads the
 * stored value, writes its opposite and redraws through Refresh, which reads both settings back,
 * so the switches show what is stored.
 */
#include "ui/settings_panel.h"

#include "feedback/haptic_manager.h"
#include "feedback/player_settings.h"

REFLECT_TYPE(SettingsPanel) {
  type.Field("panel", &SettingsPanel::panel)
      .Field("soundStateText", &SettingsPanel::soundStateText)
      .Field("soundSwitch", &SettingsPanel::soundSwitch)
      .Field("vibrationStateText", &SettingsPanel::vibrationStateText)
      .Field("vibrationSwitch", &SettingsPanel::vibrationSwitch)
      .Field("onColor", &SettingsPanel::onColor)
      .Field("offColor", &SettingsPanel::offColor)
      .Method("Open", &SettingsPanel::Open)
      .Method("Close", &SettingsPanel::Close)
      .Method("ToggleSound", &SettingsPanel::ToggleSound)
      .Method("ToggleVibration", &SettingsPanel::ToggleVibration);
}

void SettingsPanel::Open() {
  // Redrawn before it appears, so a setting changed elsewhere while the panel was closed does not
  // show its old state.
  Refresh();
  if (panel) panel->SetActive(true);
}

void SettingsPanel::Close() {
  if (panel) panel->SetActive(false);
}

void SettingsPanel::ToggleSound() {
  PlayerSettings::SetSoundsEnabled(!PlayerSettings::SoundsEnabled());
  Refresh();
}

void SettingsPanel::ToggleVibration() {
  const bool on = !PlayerSettings::VibrationsEnabled();
  PlayerSettings::SetVibrationsEnabled(on);
  // A vibration already running would otherwise go on after the player turned them off.
  if (!on) HapticManager::I()->StopContinuousHaptic();
  Refresh();
}

void SettingsPanel::Refresh() {
  ShowSwitch(soundStateText.Get(), soundSwitch.Get(), PlayerSettings::SoundsEnabled());
  ShowSwitch(vibrationStateText.Get(), vibrationSwitch.Get(), PlayerSettings::VibrationsEnabled());
}

// Text and image are each optional; a switch may have just one of them.
void SettingsPanel::ShowSwitch(Engine::Text* text, Engine::Image* image, bool on) const {
  if (text) text->SetText(on ? "ON" : "OFF");
  if (image) image->SetColor(on ? onColor : offColor);
}
