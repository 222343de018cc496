#pragma once
// CubeObstacleData: what a broken cube's parts are worth to the gun, shared by the cubes that use it.

#include "engine/core/asset.h"

class CubeObstacleData : public Engine::Asset {
 public:
  /// Experience given per part that reaches the player.
  float expValue = 0;

  REFLECTED(CubeObstacleData);
};
