#include "devtools/lane_planner.h"

#include <algorithm>
#include <cmath>

namespace {

// Worth of one thing in the lane, before the nearness weight. A hazard outweighs any sum of gains:
// the bump back costs the run far more than a gate can give.
constexpr float HAZARD = -1000;
constexpr float MONEY = 6;
constexpr float UNKNOWN_GATE = 2;
constexpr float GATE_SCALE = 10;
constexpr float BREAKABLE_TARGET = 8;
constexpr float TOUGH_TARGET = -15;
/// A pickup becomes a barrel on the gun: worth more than money, the more the higher its power.
constexpr float PICKUP = 12;
/// Running into a wall pushes the gun back; less than a hazard, so that of two walled lanes the thinner
/// one still wins.
constexpr float WALL_BUMP = -60;
constexpr float WALL_PER_SHOT = 1;
/// The level-end road is where the score is made: a hex the gun can break outweighs the money that the
/// hexes before it dropped, and of two it can break the dearer one wins.
constexpr float BREAKABLE_HEX = 20;
constexpr float HEX_PER_POINT = 0.1f;
/// A target counts as breakable when its count is within this many of the gun's power.
constexpr float VOLLEYS_BEFORE_ARRIVAL = 6;
constexpr float MOVE_COST_PER_UNIT = 0.5f;
constexpr float NEARNESS_DISTANCE = 12;

float Worth(const Sighting& seen, const LaneView& view) {
  switch (seen.kind) {
    case SightKind::Hazard:
      return HAZARD;
    case SightKind::Money:
      return MONEY;
    case SightKind::Unknown:
      return UNKNOWN_GATE;
    case SightKind::Gate:
      // Values run from ones (door steps) to fifties (range): the sign matters most, the size a little.
      return GATE_SCALE * std::copysign(1.0f + std::log1p(std::fabs(seen.value)), seen.value);
    case SightKind::Target:
      return seen.value <= view.power * VOLLEYS_BEFORE_ARRIVAL ? BREAKABLE_TARGET : TOUGH_TARGET;
    case SightKind::Pickup:
      return PICKUP + std::log1p(std::max(seen.value, 0.0f));
    case SightKind::Hex:
      return seen.value <= view.power * VOLLEYS_BEFORE_ARRIVAL ? BREAKABLE_HEX + seen.value * HEX_PER_POINT
                                                               : TOUGH_TARGET;
    case SightKind::Wall:
      return 0;  // judged for the whole lane in WallWorth
  }
  return 0;
}

float Nearness(float distance) { return 1.0f / (1.0f + std::max(distance, 0.0f) / NEARNESS_DISTANCE); }

/// The blocks standing in the lane, together: cleared before the gun arrives they are its experience,
/// otherwise the gun bumps into what is left.
float WallWorth(float shots, float nearestDistance, const LaneView& view) {
  if (shots <= 0) return 0;
  const float volleyShots = static_cast<float>(std::max(view.barrels, 1));
  const bool cleared = shots <= volleyShots * VOLLEYS_BEFORE_ARRIVAL;
  return (cleared ? BREAKABLE_TARGET : WALL_BUMP - WALL_PER_SHOT * shots) * Nearness(nearestDistance);
}

/// The shots a block takes: one for a block without a label, else its health over one barrel's power.
float ShotsFor(const Sighting& block, const LaneView& view) {
  const float perBarrel = std::max(view.power / static_cast<float>(std::max(view.barrels, 1)), 1.0f);
  return std::max(1.0f, std::ceil(block.value / perBarrel));
}

/// Whether the gun running at x meets it. Anything the gun's width touches hits it or is shot or picked
/// up; of two gates side by side the gun goes through the one its middle is in, and only a hex in front
/// of its middle takes the volleys (one the gun merely grazes would stop it unbroken).
bool InLane(const Sighting& seen, float x, float gunHalfWidth) {
  if (seen.kind == SightKind::Gate || seen.kind == SightKind::Unknown || seen.kind == SightKind::Hex)
    return seen.minX <= x && x < seen.maxX;
  return x + gunHalfWidth >= seen.minX && x - gunHalfWidth <= seen.maxX;
}

}  // namespace

float PlanLane(const LaneView& view, const std::vector<Sighting>& ahead) {
  const int lanes = std::max(view.lanes, 1);
  const float width = view.maxX - view.minX;
  float bestX = std::clamp(view.gunX, view.minX, view.maxX);
  float bestScore = -INFINITY;
  for (int lane = 0; lane < lanes; ++lane) {
    const float x = lanes == 1 ? (view.minX + view.maxX) * 0.5f : view.minX + width * lane / (lanes - 1);
    float score = -MOVE_COST_PER_UNIT * std::fabs(x - view.gunX);
    float wallShots = 0;
    float nearestWall = INFINITY;
    for (const Sighting& seen : ahead) {
      if (!InLane(seen, x, view.gunHalfWidth)) continue;
      if (seen.kind == SightKind::Wall) {
        wallShots += ShotsFor(seen, view);
        nearestWall = std::min(nearestWall, seen.distance);
        continue;
      }
      score += Worth(seen, view) * Nearness(seen.distance);
    }
    score += WallWorth(wallShots, nearestWall, view);
    if (score > bestScore) {
      bestScore = score;
      bestX = x;
    }
  }
  return bestX;
}
