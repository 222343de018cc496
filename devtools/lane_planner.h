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
  Target,   ///< something the gun shoots on the way (a count obstacle, a pickup): worth it if it breaks
};

struct Sighting {
  SightKind kind = SightKind::Gate;
  float minX = 0;
  float maxX = 0;
  float distance = 0;  ///< along the road, ahead of the gun
  /// Gate: the shown value; Target: the shown count still to shoot away.
  float value = 0;
};

struct LaneView {
  float minX = -1;  ///< the road's limits for the gun
  float maxX = 1;
  float gunX = 0;  ///< where the gun runs now
  float gunHalfWidth = 0.5f;
  /// The gun's shown total power: with it a player judges which targets break before they arrive.
  float power = 1;
  int lanes = 9;
};

/// The x to run at: the lane whose spans ahead add up best, nearer ones weighing more, a short move
/// preferred over a long one when they tie.
float PlanLane(const LaneView& view, const std::vector<Sighting>& ahead);
