/*
 * Turns a button click into a scene load, requested only after the level manager has been flagged
 * as restarted.
 */
#include "ui/corvale_ui_button_reload_level.h"

#include "core/level_manager.h"
#include "engine/core/world.h"

REFLECT_TYPE(CorvaleUIButtonReloadLevel) {
  type.Field("button", &CorvaleUIButtonReloadLevel::button)
      .Method("TaskOnClick", &CorvaleUIButtonReloadLevel::TaskOnClick);
}

void CorvaleUIButtonReloadLevel::Start() {
  if (button) button->onClick.AddListener({this, &CorvaleUIButtonReloadLevel::TaskOnClick});
}

void CorvaleUIButtonReloadLevel::TaskOnClick() {
  // Without a level manager the flag is skipped and the scene still loads.
  if (Managers::LevelManager* level = Managers::LevelManager::I()) level->isRestarted = true;
  Engine::World::Current().LoadScene(2);
}
