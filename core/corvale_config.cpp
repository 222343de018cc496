/*
 * Registers the stored switches with reflection by name. ShowsFrameRate and StartsDebugConsole are
 * worked out from them on each call, so they are not registered.
 */
#include "core/corvale_config.h"

REFLECT_TYPE(CorvaleConfig) {
  type.Field("sceneModeEnabled", &CorvaleConfig::sceneModeEnabled)
      .Field("fpsDisplayEnabled", &CorvaleConfig::fpsDisplayEnabled)
      .Field("debrixEnabled", &CorvaleConfig::debrixEnabled)
      .Field("modifiedGameSpeed", &CorvaleConfig::modifiedGameSpeed)
      .Field("screenOrientation", &CorvaleConfig::screenOrientation)
      .Field("developerBuild", &CorvaleConfig::developerBuild);
}
