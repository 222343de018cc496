#pragma once
// BalanceTargets: the designer's bands for each level, what a median run of the balance bot should
// reach there (hex score, money earned, gun level at the finish). One content file holds them all
// (data/balance/targets.json), so tuning a level and its target is one edit.

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflection.h"

struct LevelBand {
  int level = 0;  ///< the number the player sees, from 1
  float minScore = 0;
  float maxScore = 0;
  float minMoney = 0;
  float maxMoney = 0;
  float minGunLevel = 0;
  float maxGunLevel = 0;

  REFLECTED(LevelBand);
};

class BalanceTargets : public Engine::Asset {
 public:
  static constexpr const char* PATH = "data/balance/targets.json";

  std::vector<LevelBand> levels;

  /// The band of level `level`, or null when the file gives none.
  const LevelBand* BandOf(int level) const;

  REFLECTED(BalanceTargets);
};
