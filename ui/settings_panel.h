#pragma once
// SettingsPanel: the sound and vibration switches. Each tap writes the player's setting at once (sounds,
// the music and haptics follow it from the next play on) and redraws its switch.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class SettingsPanel : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> panel;
  Engine::Ref<Engine::Text> soundStateText;
  Engine::Ref<Engine::Image> soundSwitch;
  Engine::Ref<Engine::Text> vibrationStateText;
  Engine::Ref<Engine::Image> vibrationSwitch;
  Engine::Color onColor{0.25f, 0.78f, 0.36f, 1};
  Engine::Color offColor{0.45f, 0.47f, 0.52f, 1};

  void Open();
  void Close();
  void ToggleSound();
  void ToggleVibration();

  REFLECTED(SettingsPanel);

 private:
  void Refresh();
  void ShowSwitch(Engine::Text* text, Engine::Image* image, bool on) const;
};
