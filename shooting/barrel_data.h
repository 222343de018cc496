#pragma once
// BarrelData: the base power of a mounted barrel and its colour by power, in steps.

#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"

/// One colour step: the colour applies from `power` upwards.
struct BarrelProperty {
  int power = 0;
  Engine::Color barrelColor = Engine::Color::White();

  REFLECTED(BarrelProperty);
};

class BarrelData : public Engine::Asset {
 public:
  /// Base power of a barrel mounted on the gun, before upgrades.
  int power = 0;
  /// In ascending order of power.
  std::vector<BarrelProperty> barrelProperties;

  /// The colour of the highest step whose power is at most `powerValue`; below every step, the first.
  Engine::Color GetBarrelColor(int powerValue) const;

  REFLECTED(BarrelData);
};
