#pragma once
// How well the bot plays: how long it takes to react, how fast its finger drags, how far off its aim
// is and how far down the road it reads. "sine" is the old sweep from side to side, which plans nothing
// and buys nothing; scripted runs that must not move keep it.

#include <optional>
#include <string>
#include <string_view>

struct AutoplaySkill {
  std::string name;
  float reactionSeconds = 1;      ///< between seeing and acting, and before tapping a screen
  float dragPixelsPerSecond = 0;  ///< the fastest the finger moves
  float aimNoiseUnits = 0;        ///< spread of where it means to run, world units across the road
  float lookAheadUnits = 0;       ///< how far down the road it reads
  bool sweeps = false;            ///< the sine sweep instead of planning
};

/// "novice", "casual", "good", "expert" or "sine"; none for anything else.
std::optional<AutoplaySkill> AutoplaySkillNamed(std::string_view name);
/// The names, for messages and help texts.
std::string AutoplaySkillNames();
