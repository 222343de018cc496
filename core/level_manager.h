#pragma once
// LevelManager: which level is played, the played-level count, looping after the last level, the
// levels the remote level options disable, and the saved counters. The two modes differ only in how a
// chosen level is loaded.

#include <optional>
#include <vector>

#include "core/manager_base.h"
#include "core/remote_config_records.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace Managers {

enum class LevelState { Init, Started, Won, Lost };

class LevelManager : public ManagerBase<LevelManager, LevelState> {
 public:
  /// The active level manager, found among the active objects; null while neither mode is active.
  /// Unlike other managers it is never created on demand: it is abstract, and a made-up one would hold
  /// no levels.
  static LevelManager* I();
  static void SetInstance(LevelManager* instance);
  /// The level options held by the remote configuration.
  static LevelConfigRemoteData& LevelOptions();

  /// Called after every level load.
  Engine::Event<> OnLevelLoaded;
  bool startByLevelNumber = false;
  int startLevelNumber = 0;  ///< 1-based
  int levelCounter = 0;      ///< levels played through; the player sees levelCounter + 1
  bool isRestarted = false;
  int maxLevelCount = 0;
  int currentLevelIndex = 0;
  int prevLoadedLevelIndex = -1;
  std::vector<int> levelIndexesToUse;
  std::vector<int> levelIndexesToUseAfterLoop;

  void Awake() override;

  virtual void SetMaxLevelCount() = 0;
  virtual void LoadValues();
  virtual void SaveValues();
  virtual void LoadCurrentLevel();
  virtual void SetNextLevel();
  virtual void Reset();
  void LoadNextLevel();
  int GetCurrentLevel() const { return currentLevelIndex; }
  /// Reads the files of the level LoadCurrentLevel would load now (after a win, the next one) without
  /// loading it or moving a counter, so that the frame that sets the level up only clones it.
  virtual void PrepareCurrentLevel() {}
  /// PrepareCurrentLevel in the next frame: the frame of a win has its own work.
  void PrepareCurrentLevelNextFrame();
  /// The level index the next LoadCurrentLevel will choose, changing nothing and logging nothing; -1 when
  /// none is playable. (A load that would repeat the level just played moves on past it; the levels read
  /// ahead, the first one and the one after a win, are never that.)
  int UpcomingLevel() const;

  /// The level indices of `inPlay` that the options' disabled entries remove, in removal order. An
  /// entry naming a level not in play stops the removals; its level number goes to `missingLevel`.
  static std::vector<int> DisabledLevels(const LevelConfigRemoteData& options, std::vector<int> inPlay,
                                         std::optional<int>* missingLevel = nullptr);
  /// How many of `levelCount` levels stay playable under the options (maxLevelCount after creation).
  static int PlayableLevelCount(int levelCount, const LevelConfigRemoteData& options);

  REFLECTED(LevelManager);

 protected:
  LevelManager() = default;

  /// The base steps of every load: clear the restart flag, save, state Init.
  virtual void LoadLevel();
  /// The level index to play, or -1 (logged) when no playable level is left.
  int CalculatedCurrentLevel();
  void OnMaxLevelCountSet();

 private:
  struct LevelChoice {
    int level = -1;        ///< the level index; -1: none is playable
    int listPosition = 0;  ///< its place in the list it came from (currentLevelIndex)
  };
  /// The stored position in the level order, or the one a level number names.
  int StartPosition() const;
  LevelChoice ChooseLevel(int position, int counter) const;
  Engine::Routine PrepareAfterThisFrame();
  void LoopLevelNumberCheck();
  void SetLevelIndexLists();
};

}  // namespace Managers
