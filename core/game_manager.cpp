#include "core/game_manager.h"

#include "core/corvale_config.h"
#include "core/fps_display.h"
#include "core/level_manager_scene_mode.h"
#include "core/level_manager_so_mode.h"
#include "core/so_mode_level_setup_handler.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/debug_console.h"
#include "engine/services/services.h"

namespace Managers {

REFLECT_ENUM(GameState, {{"Init", GameState::Init},
                         {"Playing", GameState::Playing},
                         {"Paused", GameState::Paused},
                         {"Finished", GameState::Finished}});

REFLECT_TYPE(GameManager) {
  type.Field("lmSoMode", &GameManager::lmSoMode)
      .Field("lmSceneMode", &GameManager::lmSceneMode)
      .Field("corvaleConfig", &GameManager::corvaleConfig)
      .Field("levelManager", &GameManager::levelManager)
      .Field("canPlay", &GameManager::canPlay)
      .Method("SetupStartLevel", &GameManager::SetupStartLevel)
      .Method("LevelCompleted", &GameManager::LevelCompleted)
      .Method("LevelFailed", &GameManager::LevelFailed)
      .Method("IncreaseOrvekEvent", &GameManager::IncreaseOrvekEvent)
      .Method("CanPlayEnabled", &GameManager::CanPlayEnabled)
      .Method("Reset", &GameManager::Reset)
      .Method("Pause", &GameManager::Pause)
      .Method("Resume", &GameManager::Resume);
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
  SetState(GameState::Init);
  Engine::DontDestroyOnLoad(GetGameObject());
  LoadConfigIfMissing();
  if (corvaleConfig->StartsDebugConsole()) Engine::StartDebugConsole();
}

void GameManager::Start() { SetLevelModeConfigs(); }

void GameManager::LoadConfigIfMissing() {
  if (corvaleConfig) return;
  corvaleConfig = Engine::Resources::Load<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME);
  if (corvaleConfig) return;
  // Without the asset no mode could be chosen at all; the defaults at least run the level-data mode.
  Engine::Log::Warning("GameManager: no '{}' asset in the resources; using the default configuration",
                       CorvaleConfig::RESOURCE_NAME);
  if (!fallbackConfig) fallbackConfig = Engine::Asset::Make<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME);
  corvaleConfig = fallbackConfig.get();
}

void GameManager::SetLevelModeConfigs() {
  LoadConfigIfMissing();
  const CorvaleConfig& config = *corvaleConfig;
  if (auto* fps = GetComponent<FPSDisplay>()) fps->SetEnabled(config.ShowsFrameRate());

  if (config.sceneModeEnabled) {
    levelManager = lmSceneMode;
  } else {
    levelManager = lmSoMode;
  }
  if (!levelManager) {
    Engine::Log::Warning("GameManager: no level manager is assigned for the {} mode; no level is loaded",
                         config.sceneModeEnabled ? "scene" : "level-data");
  } else {
    levelManager->GetGameObject()->SetActive(true);
    // Still start-up: the first level's files are read before the frame that shows it.
    levelManager->PrepareCurrentLevel();
    if (config.sceneModeEnabled) {
      SetupStartLevel();
    } else if (!Engine::FindObjectOfType<SoModeLevelSetupHandler>()) {
      // Unless the gameplay scene is open already (a scene dump holds it beside the start-up's objects):
      // its set-up handler sets the level up, and a second set-up would move on to the next level.
      Engine::World::Current().LoadScene(2);
    }
  }
  ApplyScreenOrientation(config.screenOrientation);
}

LevelManager* GameManager::ActiveLevelManager(const char* operation) const {
  if (!levelManager) Engine::Log::Warning("GameManager.{}: no level manager is active yet", operation);
  return levelManager.Get();
}

void GameManager::SetupStartLevel() {
  LeavePause();
  canPlay = false;
  SetState(GameState::Playing);
  LevelManager* manager = ActiveLevelManager("SetupStartLevel");
  if (!manager) return;
  manager->LoadCurrentLevel();
  Engine::IAnalytics::Current().LevelStarted(manager->levelCounter + 1);
  if (onLevelSetUp.HasHandlers()) onLevelSetUp.Raise();
}

void GameManager::LevelCompleted() {
  LeavePause();
  canPlay = false;
  if (State == GameState::Finished) return;
  LevelManager* manager = ActiveLevelManager("LevelCompleted");
  if (!manager) return;
  manager->SetNextLevel();
  // The win screen's frames are quiet: the next level is read there, not in the frame of the tap on NEXT.
  manager->PrepareCurrentLevelNextFrame();
  SetState(GameState::Finished);
  if (onLevelWon.HasHandlers()) onLevelWon.Raise();
}

void GameManager::LevelFailed() {
  LeavePause();
  canPlay = false;
  if (State == GameState::Finished) return;
  LevelManager* manager = ActiveLevelManager("LevelFailed");
  if (!manager) return;
  SetState(GameState::Finished);
  if (onLevelLost.HasHandlers()) onLevelLost.Raise();
  Engine::IAnalytics::Current().LevelFailed(manager->levelCounter + 1);
}

void GameManager::IncreaseOrvekEvent() {
  if (LevelManager* manager = ActiveLevelManager("IncreaseOrvekEvent"))
    Engine::IAnalytics::Current().LevelCompleted(manager->levelCounter + 1);
}

CorvaleConfig* GameManager::GetCorvaleConfig() const { return corvaleConfig.Get(); }

void GameManager::Reset() {
  LeavePause();
  SetState(GameState::Init);
}

void GameManager::Pause() {
  if (State == GameState::Paused) return;
  stateBeforePause = State;
  timeScaleBeforePause = Engine::Time::TimeScale();
  // Game time stands still: updates see no time pass, no fixed step is due, scaled tweens hold. The fixed
  // step itself is left alone, since physics must never be stepped with zero.
  Engine::Time::SetTimeScale(0);
  SetState(GameState::Paused);
  Engine::Log::Info("game paused at {:.2f} s of game time", Engine::Time::TimeAsDouble());
}

void GameManager::Resume() {
  if (State != GameState::Paused) return;
  Engine::Time::SetTimeScale(timeScaleBeforePause);
  SetState(stateBeforePause);
  Engine::Log::Info("game resumed");
}

void GameManager::LeavePause() {
  // A level ended or set up from a paused game (the test panel can) must not leave time stopped.
  if (State == GameState::Paused) Engine::Time::SetTimeScale(timeScaleBeforePause);
}

}  // namespace Managers
