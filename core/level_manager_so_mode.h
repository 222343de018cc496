#pragma once
// LevelManagerSOMode: each level is a GameLevelData asset built by the level generator in the one
// gameplay scene.

#include <memory>
#include <vector>

#include "core/game_level_data.h"
#include "core/level_manager.h"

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
  /// True: allLevels is every level template of the level folder (LevelList), the list scene mode
  /// plays too, instead of the entries written here.
  bool levelsFromFolder = false;

  void SetMaxLevelCount() override;
  void PrepareCurrentLevel() override;
  GameLevelData* GetCurrentGameLevelData() const { return currentGameLevelData.Get(); }
  void LoadLevelForEdit();
  void ClearTestLevel();

  REFLECTED(LevelManagerSOMode);

 protected:
  void LoadLevel() override;

 private:
  LevelGenerator* Generator();
  void ListLevelFolder();

  std::vector<std::unique_ptr<GameLevelData>> folderLevels;  ///< what allLevels points at with levelsFromFolder
};

}  // namespace Managers
