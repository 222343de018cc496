#pragma once
// GunState: the player's state.

#include <cstdint>

enum class GunState : int32_t {
  Idle = 0,     ///< level set up, waiting for the start; the run's values are reset
  Fail = 1,     ///< only recorded; nothing enters it
  Won = 2,      ///< reached the level-end hexes: shooting and movement stop
  Playing = 3,  ///< the gun shoots and the runner moves
};
