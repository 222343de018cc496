#pragma once
// LevelManagerSOMode: each level is a GameLevelData asset built by the level generator in the one
// gameplay scene.

#include <vector>

#include "core/level_manager.h"

class GameLevelData;
class LevelGenerator;

namespace Managers {

class LevelManagerSOMode : public LevelManager {
 public:
  bool editMode = false;
  Engine::Ref<GameLevelData> currentGameLevelData;
  /// The gameplay scene's generator when it is not assigned (a start-up object cannot point into a scene
  /// loaded later).
  Engine::Ref<LevelGenerator> levelGenerator;
  std::vector<Engine::Ref<GameLevelData>> allLevels;

  void SetMaxLevelCount() override;
  GameLevelData* GetCurrentGameLevelData() const { return currentGameLevelData.Get(); }
  void LoadLevelForEdit();
  void ClearTestLevel();

  REFLECTED(LevelManagerSOMode);

 protected:
  void LoadLevel() override;

 private:
  LevelGenerator* Generator();
};

}  // namespace Managers
