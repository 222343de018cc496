#pragma once
// GamePause: the pause button, the window losing the focus (a phone's app going to the background) and
// the tap that resumes. The game manager stops and restores game time; this shows the pause panel, and
// the pause button only while a run is on (there is nothing to pause on the start or the end screens).

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class GamePause : public Engine::Component {
 public:
  /// Full-screen panel shown while paused; its tap calls Resume.
  Engine::Ref<Engine::GameObject> pausePanel;
  Engine::Ref<Engine::GameObject> pauseButton;

  void Pause();
  void Resume();
  void Update() override;

  REFLECTED(GamePause);
};
