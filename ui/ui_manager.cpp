/*
 * Turns game events into UI states and states into sets of visible panels. A handler calls
 * SetState, the state change event brings control to OnStateChanged, and OptionsFor supplies the
 * lists that go to the view manager. The level label is kept apart from the states: it is written
 * at Start or at each level set-up, depending on the config's scene mode.
 */
#include "ui/ui_manager.h"

#include <fmt/format.h>

#include "core/corvale_config.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "engine/core/world.h"
#include "shooting/gun_controller.h"
#include "ui/incremental_views.h"
#include "ui/money_panel_view.h"
#include "ui/panel_views.h"
#include "ui/view_manager.h"
#include "ui/visibility_options.h"

namespace Managers {

REFLECT_ENUM(UIState, {{"Init", UIState::Init},
                       {"Playing", UIState::Playing},
                       {"Won", UIState::Won},
                       {"Lost", UIState::Lost}});

REFLECT_TYPE(UIManager) {
  type.Field("levelNumberText", &UIManager::levelNumberText)
      .Method("SetLevelNumberFromLevelData", &UIManager::SetLevelNumberFromLevelData);
}

namespace {

using namespace Corvale::UIViewManager;
using CorvalePackages::IncrementalUpgrade::IncrementalEndView;
using CorvalePackages::IncrementalUpgrade::IncrementalStartView;

// A panel in neither list is simply not mentioned to the view manager. Won and Lost, for example,
// name neither the money panel nor the two shop panels.
VisibilityOptions OptionsFor(UIState state) {
  switch (state) {
    case UIState::Init:
      return VisibilityOptions::New()
          .Show(Types<StartPanelView, GamePanelView, MoneyPanelView, IncrementalStartView>())
          .Hide(Types<WinPanelView, LostPanelView, IncrementalEndView>());
    case UIState::Playing:
      return VisibilityOptions::New()
          .Show(Types<GamePanelView, MoneyPanelView>())
          .Hide(Types<StartPanelView, WinPanelView, LostPanelView, IncrementalStartView>());
    case UIState::Won:
      return VisibilityOptions::New()
          .Show(Types<WinPanelView>())
          .Hide(Types<StartPanelView, GamePanelView, LostPanelView>());
    case UIState::Lost:
      return VisibilityOptions::New()
          .Show(Types<LostPanelView>())
          .Hide(Types<StartPanelView, GamePanelView, WinPanelView>());
  }
  // Reached only by a value outside the four states, since each case returns.
  return VisibilityOptions::New().Show(Types<GamePanelView>()).Hide(Types<LostPanelView, WinPanelView>());
}

}  // namespace

void UIManager::Awake() {
  // Each Add here needs its Remove in OnDestroy. The game manager's and the gun controller's
  // events are static and would otherwise keep a callback to this object after it is gone.
  OnStateChange.Add({this, &UIManager::OnStateChanged});
  GameManager::onLevelSetUp.Add({this, &UIManager::OnLevelSetUp});
  GameManager::onLevelWon.Add({this, &UIManager::OnLevelWon});
  GameManager::onLevelLost.Add({this, &UIManager::OnLevelLost});
  GunController::onRunStarted.Add({this, &UIManager::OnRunStarted});
}

void UIManager::OnDestroy() {
  OnStateChange.Remove({this, &UIManager::OnStateChanged});
  GameManager::onLevelSetUp.Remove({this, &UIManager::OnLevelSetUp});
  GameManager::onLevelWon.Remove({this, &UIManager::OnLevelWon});
  GameManager::onLevelLost.Remove({this, &UIManager::OnLevelLost});
  GunController::onRunStarted.Remove({this, &UIManager::OnRunStarted});
}

void UIManager::Start() {
  SetState(UIState::Init);
  // Found, not created: screens shown without the game's start-up (a UI scene on its own) have none.
  auto* game = Engine::FindObjectOfType<GameManager>();
  // A null config leaves the level label as it is.
  CorvaleConfigSetUp(game ? game->GetCorvaleConfig() : nullptr);
}

void UIManager::OnLevelSetUp() {
  const CorvaleConfig* config = GameManager::I()->GetCorvaleConfig();
  // The opposite condition to CorvaleConfigSetUp: in scene mode the label is written at Start,
  // otherwise, or without a config, at every level set-up.
  if (!config || !config->sceneModeEnabled) SetLevelNumberFromLevelData();
}

void UIManager::SetLevelNumberFromLevelData() {
  LevelManager* level = LevelManager::I();
  // The counter starts from 0, so 6 shows "Level 7"; without a level manager the label shows
  // "Level 1".
  SetLevelNumberText(level ? level->levelCounter + 1 : 1);
}

void UIManager::CorvaleConfigSetUp(const CorvaleConfig* corvaleConfig) {
  if (corvaleConfig && corvaleConfig->sceneModeEnabled) SetLevelNumberFromLevelData();
}

void UIManager::SetLevelNumberText(int levelNumber) {
  if (levelNumberText) levelNumberText->SetText(fmt::format("Level {}", levelNumber));
}

void UIManager::OnStateChanged() {
  // Must come first, while currentState still holds the old state. Going from Init to Playing
  // leaves previousState at Init and currentState at Playing.
  previousState = currentState;
  currentState = State;
  Corvale::UIViewManager::ViewManager::I()->SetVisibilityByOptions(OptionsFor(State));
}

}  // namespace Managers
