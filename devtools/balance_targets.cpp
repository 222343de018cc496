/*
 * Ties the fields of the level bands to their names for reflection and looks up a level's band.
 */
#include "devtools/balance_targets.h"

REFLECT_TYPE(LevelBand) {
  type.Field("level", &LevelBand::level)
      .Field("minScore", &LevelBand::minScore)
      .Field("maxScore", &LevelBand::maxScore)
      .Field("minMoney", &LevelBand::minMoney)
      .Field("maxMoney", &LevelBand::maxMoney)
      .Field("minGunLevel", &LevelBand::minGunLevel)
      .Field("maxGunLevel", &LevelBand::maxGunLevel);
}

REFLECT_TYPE(BalanceTargets) { type.Field("levels", &BalanceTargets::levels); }

const LevelBand* BalanceTargets::BandOf(int level) const {
  // The first match wins, and the pointer holds only while levels stays unchanged.
  for (const LevelBand& band : levels)
    if (band.level == level) return &band;
  return nullptr;
}
