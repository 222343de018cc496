#pragma once
// ShootingData: the shooting values every run starts from.

#include "engine/core/asset.h"

class ShootingData : public Engine::Asset {
 public:
  /// Before the fire-rate upgrade; a speed factor of the shoot animation.
  float initialFireRate = 1;
  /// World units along the road.
  float initialRange = 0;

  REFLECTED(ShootingData);
};
