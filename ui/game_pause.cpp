/*
 * Passes pause and resume requests on to the game manager and shows or hides the panel to match,
 * while Update polls for lost focus and for whether play is on.
 */
#include "ui/game_pause.h"

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/ui/input.h"

REFLECT_TYPE(GamePause) {
  type.Field("pausePanel", &GamePause::pausePanel)
      .Field("pauseButton", &GamePause::pauseButton)
      .Method("Pause", &GamePause::Pause)
      .Method("Resume", &GamePause::Resume);
}

void GamePause::Pause() {
  auto* game = Managers::GameManager::I();
  game->Pause();
  // The manager decides whether a pause takes hold; if it did not, the panel is left alone.
  if (game->State != Managers::GameState::Paused) return;
  if (pausePanel)
    pausePanel->SetActive(true);
  else
    Engine::Log::Warning("GamePause on '{}': no pause panel is assigned; the game is paused without one", GetName());
}

void GamePause::Resume() {
  Managers::GameManager::I()->Resume();
  if (pausePanel) pausePanel->SetActive(false);
}

void GamePause::Update() {
  if (Engine::Input::FocusLostThisFrame()) Pause();
  const bool runOn = Managers::GameManager::I()->CanPlay();
  // Compared first, so SetActive runs only on a change.
  if (pauseButton && pauseButton->ActiveSelf() != runOn) pauseButton->SetActive(runOn);
}
