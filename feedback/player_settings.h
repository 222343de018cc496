#pragma once
// PlayerSettings: the player's sound and vibration switches, kept in the save store under "SoundsEnabled"
// and "VibrationsEnabled" (both on when never set). Every sound and haptic reads them when it plays, so a
// change applies at once; the event tells the long-running ones (the music) to follow.

#include "engine/core/world.h"

class PlayerSettings {
 public:
  static bool SoundsEnabled();
  static void SetSoundsEnabled(bool enabled);
  static bool VibrationsEnabled();
  static void SetVibrationsEnabled(bool enabled);

  /// Raised after either switch is written.
  static inline Engine::WorldEvent<> onChanged;
};
