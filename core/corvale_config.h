#pragma once
// CorvaleConfig: the build-wide switches (level mode, frame-rate display, debug console, orientation).

#include "core/screen_orientation.h"
#include "engine/core/asset.h"

class CorvaleConfig : public Engine::Asset {
 public:
  /// The name the game manager loads it by when no asset is assigned.
  static constexpr const char* RESOURCE_NAME = "CorvaleConfig";

  bool sceneModeEnabled = false;
  bool fpsDisplayEnabled = false;
  bool debrixEnabled = true;
  float modifiedGameSpeed = 0;
  ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

  REFLECTED(CorvaleConfig);
};
