#pragma once
// The records that travel as JSON texts under remote keys. Their JSON members are the field names.

#include <string>
#include <vector>

#include "engine/core/type_builder.h"

struct LevelConfig {
  int levelNumber = 0;  ///< 1-based
  bool isEnabled = true;
  REFLECTED(LevelConfig);
};

struct LevelConfigRemoteData {
  std::vector<LevelConfig> levelConfigs;
  int levelToLoopFrom = 1;  ///< 1-based level number where play resumes after the last level

  /// The switch of the first entry for level number index + 1; true when none names it.
  bool CheckIsLevelEnabled(int index) const;
  REFLECTED(LevelConfigRemoteData);
};

struct SettingsOptions {
  bool isSoundEnabledOnStart = false;
  bool isHapticEnabledOnStart = false;
  REFLECTED(SettingsOptions);
};

struct InterstitialOptions {
  std::string interPlacement;
  float interWinWaitTime = 0;  ///< seconds
  REFLECTED(InterstitialOptions);
};

struct PopupConfig {
  int rateUsPopupLevel = 0;
  REFLECTED(PopupConfig);
};
