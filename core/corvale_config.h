#pragma once
// CorvaleConfig: the build-wide switches (level mode, frame-rate display, debug console, orientation, the
// developer configuration).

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
  /// The developer configuration (`--dev` sets it for one run): the frame-rate label, the debug console and
  /// the other developer overlays come on whatever the two switches above say. Players get it off.
  bool developerBuild = false;

  bool ShowsFrameRate() const { return fpsDisplayEnabled || developerBuild; }
  bool StartsDebugConsole() const { return debrixEnabled || developerBuild; }

  REFLECTED(CorvaleConfig);
};
