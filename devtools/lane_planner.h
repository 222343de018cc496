#pragma once
// The bot's choice of where to run: what it has seen ahead, reduced to spans across the road, and the
// lane that looks best through them. Pure, so that its judgement can be tested on small fixtures.

#include <vector>

/// What something ahead means to a player who sees it.
enum class SightKind {
  Gate,     ///< passing applies its shown value (helpful when positive)
  Unknown,  ///< a gate whose value is hidden behind a question mark
  Hazard,   ///< a saw or a bouncer: it pushes the gun back
  Money,    ///< picked up by running through it
  Target,   ///< something the gun shoots on the way (a count obstacle): worth it if it breaks
  Pickup,   ///< a barrel pickup, on its stand or parked in an area: running through it adds a barrel
  Wall,     ///< one block standing in a voxel wall: shot out of the way, or bumped into
  Hex,      ///< a hex of the level-end road: its value is scored when shots break it; the gun stops at one
};

struct Sighting {
  SightKind kind = SightKind::Gate;
  float minX = 0;
  float maxX = 0;
  float distance = 0;  ///< along the road, ahead of the gun
  /// Gate: the shown value; Target: the shown count still to shoot away; Pickup: its shown power;
  /// Wall: the block's shown health (0 when it shows none: it falls at the first hit); Hex: its shown value.
  float value = 0;
};

struct LaneView {
  float minX = -1;  ///< the road's limits for the gun
  float maxX = 1;
  float gunX = 0;  ///< where the gun runs now
  float gunHalfWidth = 0.5f;
  /// The gun's shown total power: with it a player judges which targets break before they arrive.
  float power = 1;
  /// The barrels a player sees on the gun: the shots of one volley.
  int barrels = 1;
  int lanes = 9;
};

/// The x to run at: the lane whose spans ahead add up best, nearer ones weighing more, a short move
/// preferred over a long one when they tie. The blocks of a wall count together: a lane whose blocks the
/// gun can shoot away before it arrives is worth their experience, any other a bump, the less the
/// fewer blocks stand in it.
float PlanLane(const LaneView& view, const std::vector<Sighting>& ahead);
