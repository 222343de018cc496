#pragma once
// Autoplay: a bot that plays the game through the real input path, for headless demos, scripted runs
// and balance runs. It taps what a player would tap (the start panel, the win panel's and the lost
// panel's buttons, each a moment after it appears), buys the cheapest card it can afford on the start
// screen, and during a run reads the road ahead as a player sees it, picks a lane and drags its finger
// there at a human speed, a reaction time late and a little off. Every touch goes through the event
// system as pointer events. The "sine" skill keeps the old sweep from side to side instead.

#include <cstdint>
#include <glm/vec2.hpp>
#include <random>
#include <string>
#include <vector>

#include "devtools/autoplay_skill.h"
#include "devtools/lane_planner.h"
#include "engine/core/ref.h"

namespace Engine {
class Button;
class GameObject;
}
namespace Managers {
class GameManager;
}
namespace CorvalePackages::StraightRunnerStarterSetup {
class SwerveTouchController;
}
class GunController;
class LostPanelView;
class StartPanelView;
class WinPanelView;

class Autoplay {
 public:
  explicit Autoplay(AutoplaySkill playing = *AutoplaySkillNamed("sine"), uint32_t seed = 1);

  /// Sends this frame's pointer events, judged from what is on screen now.
  void Step();

  int Taps() const { return taps; }
  /// Seconds with the finger dragging the gun sideways.
  float SteeredSeconds() const { return steeredSeconds; }
  const AutoplaySkill& Skill() const { return skill; }
  /// What the bot did last, for progress lines ("swerving", "tapping WinPanel").
  const std::string& Activity() const { return activity; }

 private:
  /// The button to tap on the screen shown now (the win, lost or start screen), if any.
  Engine::Button* ScreenToTap();
  /// Waits the reaction time on `target`, then taps it; true once tapped.
  bool TapAfterReaction(Engine::GameObject& target);
  void Tap(glm::vec2 screenPoint, const std::string& what);
  void Sweep();
  void Steer();
  void MoveFingerBy(float pixels);
  void Release();

  AutoplaySkill skill;
  Engine::Ref<GunController> gunControl;
  Engine::Ref<CorvalePackages::StraightRunnerStarterSetup::SwerveTouchController> swerveControl;
  Engine::Ref<Managers::GameManager> gameManager;
  Engine::Ref<WinPanelView> winPanel;
  Engine::Ref<LostPanelView> lostPanel;
  Engine::Ref<StartPanelView> startPanel;
  std::mt19937 aimNoise;
  Engine::Ref<Engine::GameObject> waitingFor;  ///< the screen element the bot is about to tap
  float waitedSeconds = 0;
  bool fingerDown = false;
  float sweepSeconds = 0;
  glm::vec2 fingerAt{0};
  float sincePlan = 0;
  float aimX = 0;  ///< where on the road it means to run, world x
  std::vector<Sighting> ahead;  ///< the last look at the road, kept for its room
  float steeredSeconds = 0;
  int taps = 0;
  std::string activity = "waiting";
};
