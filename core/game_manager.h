#pragma once
// GameManager: the run of the game from start-up to the end of each level: configuration, level mode,
// level set-up, completion and failure, and their analytics.

#include <memory>

#include "core/manager_base.h"
#include "engine/core/world.h"

class CorvaleConfig;

namespace Managers {

class LevelManager;
class LevelManagerSceneMode;
class LevelManagerSOMode;

enum class GameState { Init, Playing, Paused, Finished };

class GameManager : public ManagerBase<GameManager, GameState> {
 public:
  Engine::Ref<LevelManagerSOMode> lmSoMode;
  Engine::Ref<LevelManagerSceneMode> lmSceneMode;
  /// Loaded by name from the resources when not assigned.
  Engine::Ref<CorvaleConfig> corvaleConfig;
  /// The manager of the configured mode; set on the first frame.
  Engine::Ref<LevelManager> levelManager;
  bool canPlay = false;

  // Where the UI manager adds its steps: raised at the end of SetupStartLevel, at the end of a
  // LevelCompleted that finished the level, and in LevelFailed before its analytics event.
  static inline Engine::WorldEvent<> onLevelSetUp;
  static inline Engine::WorldEvent<> onLevelWon;
  static inline Engine::WorldEvent<> onLevelLost;

  GameManager();
  ~GameManager() override;

  void Awake() override;
  void Start() override;

  void SetupStartLevel();
  void LevelCompleted();
  void LevelFailed();
  void IncreaseOrvekEvent();
  void CanPlayEnabled(bool status) { canPlay = status; }
  bool CanPlay() const { return canPlay; }
  CorvaleConfig* GetCorvaleConfig() const;
  void Reset();
  /// Game time stops (updates, physics and scaled tweens with it) and the state becomes Paused; a second
  /// call changes nothing.
  void Pause();
  /// Back to the time scale and the state from before Pause; nothing when not paused.
  void Resume();

  REFLECTED(GameManager);

 private:
  void SetLevelModeConfigs();
  void LoadConfigIfMissing();
  /// Warns and returns null when no level mode has been chosen yet.
  LevelManager* ActiveLevelManager(const char* operation) const;

  void LeavePause();

  std::unique_ptr<CorvaleConfig> fallbackConfig;
  GameState stateBeforePause = GameState::Init;
  float timeScaleBeforePause = 1;
};

}  // namespace Managers
