#pragma once
// Autoplay: a bot that plays the game through the real input path, for headless demos and scripted
// runs. It taps what a player would tap (the start panel, the win panel's and the lost panel's
// buttons, each a moment after it appears) and, during a run, holds a finger down and swerves it
// slowly from side to side. Every touch goes through the event system as pointer events.

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

class Autoplay {
 public:
  struct Settings {
    float reactionSeconds = 1.0f;  ///< how long a screen shows before the bot taps it
    float swervePixels = 260.0f;   ///< half the width of the side-to-side sweep
    float swervePeriodSeconds = 3.0f;
  };

  Autoplay() = default;
  explicit Autoplay(Settings value) : settings(value) {}

  /// Sends this frame's pointer events, judged from the screens shown now.
  void Step();

  int Taps() const { return taps; }
  /// What the bot did last, for progress lines ("swerving", "tapping WinPanel").
  const std::string& Activity() const { return activity; }

 private:
  void Tap(glm::vec2 screenPoint, const std::string& what);
  void Swerve();
  void Release();

  Settings settings;
  Engine::Ref<Engine::GameObject> waitingFor;  ///< the screen the bot is about to tap
  float waitedSeconds = 0;
  bool fingerDown = false;
  float swerveSeconds = 0;
  glm::vec2 fingerAt{0};
  int taps = 0;
  std::string activity = "waiting";
};
