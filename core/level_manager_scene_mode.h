#pragma once
// LevelManagerSceneMode: each level is a scene; level i is build index i + 2.

#include "core/level_manager.h"

namespace Managers {

class LevelManagerSceneMode : public LevelManager {
 public:
  /// The start-up scene and the second non-level scene come before the levels.
  static constexpr int nonLevelSceneCount = 2;

  void SetMaxLevelCount() override;
  void PrepareCurrentLevel() override;

  REFLECTED(LevelManagerSceneMode);

 protected:
  void LoadLevel() override;
};

}  // namespace Managers
