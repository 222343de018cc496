// The bot's lane choice on small roads: what a player would do with what is in sight.

#include "devtools/lane_planner.h"

#include <gtest/gtest.h>

#include <array>

namespace {

LaneView Road(float gunX = 0, float power = 1) {
  LaneView view;
  view.minX = -2.4f;
  view.maxX = 2.4f;
  view.gunX = gunX;
  view.power = power;
  return view;
}

Sighting Span(SightKind kind, float minX, float maxX, float distance, float value = 0) {
  return {kind, minX, maxX, distance, value};
}

/// A voxel wall across the road 10 ahead: eleven columns of half-unit blocks from x -2.75, each column
/// as high as `heights` says, every block showing no health (one shot each), plus `extra` in front.
std::vector<Sighting> Wall(const std::array<int, 11>& heights, std::vector<Sighting> extra = {}) {
  std::vector<Sighting> blocks = std::move(extra);
  for (int column = 0; column < 11; ++column)
    for (int row = 0; row < heights[column]; ++row) {
      const float minX = -2.75f + 0.5f * static_cast<float>(column);
      blocks.push_back(Span(SightKind::Wall, minX, minX + 0.5f, 10));
    }
  return blocks;
}

struct Case {
  const char* name;
  LaneView view;
  std::vector<Sighting> ahead;
  float lowX;  ///< the chosen x must fall in [lowX, highX]
  float highX;
};

class LanePlanner : public testing::TestWithParam<Case> {};

TEST_P(LanePlanner, ChoosesTheLaneAPlayerWould) {
  const Case& test = GetParam();
  const float x = PlanLane(test.view, test.ahead);
  EXPECT_GE(x, test.lowX);
  EXPECT_LE(x, test.highX);
  EXPECT_GE(x, test.view.minX);
  EXPECT_LE(x, test.view.maxX);
}

// Gate pairs split the road at 0 as the shipped gates do.
INSTANTIATE_TEST_SUITE_P(
    Roads, LanePlanner,
    testing::Values(
        Case{"TakesTheHelpfulOfTwoGates",
             Road(-1.5f),
             {Span(SightKind::Gate, -2.4f, 0, 10, -20), Span(SightKind::Gate, 0, 2.4f, 10, 10)},
             0,
             2.4f},
        Case{"TakesTheLargerOfTwoGainsFromEitherSide",
             Road(1.5f),
             {Span(SightKind::Gate, -2.4f, 0, 10, 50), Span(SightKind::Gate, 0, 2.4f, 10, 1)},
             -2.4f,
             -0.1f},
        Case{"SteersOutOfASawsLane", Road(0), {Span(SightKind::Hazard, -0.6f, 0.6f, 8)}, -2.4f, 2.4f},
        Case{"GoesRoundASawEvenForAGoodGateBehindIt",
             Road(-1.2f),
             {Span(SightKind::Hazard, -2.4f, 0, 5), Span(SightKind::Gate, -2.4f, 0, 15, 50),
              Span(SightKind::Gate, 0, 2.4f, 15, -5)},
             0.55f,
             2.4f},
        Case{"LinesUpBehindAPickupItCanShootAway",
             Road(2),
             {Span(SightKind::Target, -1.6f, -0.8f, 12, 4)},
             -2.1f,
             -0.3f},
        Case{"LeavesALaneWithAWallTooToughToBreak",
             Road(-1.2f, 2),
             {Span(SightKind::Target, -2.4f, 0, 10, 400)},
             0.55f,
             2.4f},
        Case{"CollectsMoney", Road(0), {Span(SightKind::Money, 1.8f, 2.2f, 6)}, 1.3f, 2.4f},
        Case{"RunsThroughABarrelPickupItCanReach", Road(1.8f), {Span(SightKind::Pickup, -1.6f, 0, 12)}, -2.1f, 0.4f},
        Case{"TakesThePickupOverMoneyAcrossTheRoad",
             Road(0),
             {Span(SightKind::Pickup, -2.4f, -1.2f, 10, 5), Span(SightKind::Money, 1.2f, 2.4f, 10)},
             -2.4f,
             -0.8f},
        Case{"AimsForTheGapItCanShootThroughAWall", Road(-1.8f), Wall({5, 5, 5, 5, 5, 5, 5, 1, 1, 1, 1}), 1.5f, 2.4f},
        Case{"OfTwoWallsItCannotClearTakesTheThinner", Road(-1.8f), Wall({20, 20, 20, 20, 20, 20, 9, 9, 9, 9, 9}), 1.7f,
             2.4f},
        Case{"ABumpIntoAWallBeatsASaw", Road(1.8f),
             Wall({20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, {Span(SightKind::Hazard, 0, 2.4f, 5)}), -2.4f, -0.6f},
        // A row of the level-end road: hexes 1.7 wide at -2, 0 and 2, with gaps between them.
        Case{"LinesUpWithTheHexItCanBreak",
             Road(-1.8f, 10),
             {Span(SightKind::Hex, -2.85f, -1.15f, 20, 200), Span(SightKind::Hex, -0.85f, 0.85f, 20, 30),
              Span(SightKind::Hex, 1.15f, 2.85f, 20, 500)},
             -0.85f,
             0.85f},
        Case{"TakesTheDearerOfTwoHexesItCanBreakOverTheMoneyBehind",
             Road(0, 100),
             {Span(SightKind::Hex, -2.85f, -1.15f, 20, 300), Span(SightKind::Hex, -0.85f, 0.85f, 20, 80),
              Span(SightKind::Money, -0.4f, 0.4f, 2)},
             -2.4f,
             -1.15f},
        Case{"StaysPutWithNothingInSight", Road(0.6f), {}, 0.55f, 0.65f},
        Case{"StaysPutBehindThingsBeyondTheRoad", Road(-0.6f), {Span(SightKind::Hazard, 5, 6, 4)}, -0.65f, -0.55f}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(LanePlannerNearness, AHazardCloseByOutweighsAGateJustBehindIt) {
  // The left lane holds a saw now and a great gate a little later; the right lane nothing.
  const std::vector<Sighting> ahead = {Span(SightKind::Hazard, -2.4f, -0.6f, 2),
                                       Span(SightKind::Gate, -2.4f, -0.6f, 4, 50)};
  EXPECT_GT(PlanLane(Road(-1.8f), ahead), -0.6f);
}

}  // namespace
