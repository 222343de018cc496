/*
 * Hooks a button's click to TaskOnClick when the component starts; the handler then goes through
 * the game manager, the UI manager and the gun controller, in that order, each reached through its
 * I() accessor.
 */
#include "ui/corvale_ui_button_next_level.h"

#include "core/game_manager.h"
#include "shooting/gun_controller.h"
#include "ui/ui_manager.h"

REFLECT_TYPE(CorvaleUIButtonNextLevel) {
  type.Field("button", &CorvaleUIButtonNextLevel::button).Method("TaskOnClick", &CorvaleUIButtonNextLevel::TaskOnClick);
}

void CorvaleUIButtonNextLevel::Start() {
  // With no button assigned, no listener is added.
  if (button) button->onClick.AddListener({this, &CorvaleUIButtonNextLevel::TaskOnClick});
}

void CorvaleUIButtonNextLevel::TaskOnClick() {
  Managers::GameManager* game = Managers::GameManager::I();
  // The completed event carries the counter LevelCompleted already advanced: the level about to start.
  game->IncreaseOrvekEvent();
  game->SetupStartLevel();
  Managers::UIManager::I()->SetState(Managers::UIState::Init);
  GunController::I()->SetState(GunState::Idle);
}
