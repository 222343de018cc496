#pragma once
// UIManager: the UI state machine. Every state change tells the view manager which panel types to show
// and hide, and the manager keeps the level number label. The game manager's set-up, win and loss reach
// it through the game manager's events, the start of a run through the gun controller's.

#include "core/manager_base.h"
#include "engine/core/event.h"
#include "engine/ui/text.h"

class CorvaleConfig;

namespace Managers {

enum class UIState { Init, Playing, Won, Lost };

class UIManager : public ManagerBase<UIManager, UIState> {
 public:
  Engine::Ref<Engine::Text> levelNumberText;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Shows "Level " and the level the player is on (the level counter + 1).
  void SetLevelNumberFromLevelData();
  /// Editor tool: the same as SetState.
  void TestState(UIState state) { SetState(state); }
  /// The state the last change set, and the one before it.
  UIState GetCurrentState() const { return currentState; }
  UIState GetPreviousState() const { return previousState; }

  REFLECTED(UIManager);

 private:
  UIState currentState = UIState::Init;
  UIState previousState = UIState::Init;

  void CorvaleConfigSetUp(const CorvaleConfig* corvaleConfig);
  void SetLevelNumberText(int levelNumber);
  void OnStateChanged();
  void OnLevelSetUp();
  void OnLevelWon() { SetState(UIState::Won); }
  void OnLevelLost() { SetState(UIState::Lost); }
  void OnRunStarted() { SetState(UIState::Playing); }
};

}  // namespace Managers
