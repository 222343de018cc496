// The exact path queries behind the sweeps of sphere colliders: straight through, short of, beside and
// around the corner of a box or a sphere, starting apart or already within reach.

#include "engine/physics/internal/path_queries.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

enum class Target { Box, Sphere };

struct PathCase {
  const char* name;
  Target target;
  glm::vec3 from, to;
  float reach;
  bool enters;
  glm::vec3 size{1.0f};  ///< the box's half sizes, or the sphere's centre
};

class PathQueries : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathQueries, FindExactlyThePathsThatComeWithinReach) {
  const PathCase& c = GetParam();
  const bool enters = c.target == Target::Box ? PathEntersBox(c.from, c.to, c.size, c.reach)
                                              : PathEntersSphere(c.from, c.to, c.size, c.reach);
  EXPECT_EQ(enters, c.enters);
}

// A diagonal in the xy plane at `gap` from the corner (1, 1) of the unit box: inside the box grown by
// 0.1 on every side, so only the rounded corner tells the answer.
constexpr float CORNER_FAR = 2.0f + 0.12f * 1.41421356f;
constexpr float CORNER_NEAR = 2.0f + 0.08f * 1.41421356f;

INSTANTIATE_TEST_SUITE_P(
    Cases, PathQueries,
    ::testing::Values(
        PathCase{"BoxStraightThrough", Target::Box, {-3, 0, 0}, {3, 0, 0}, 0.1f, true},
        PathCase{"BoxThinOneStepAcross", Target::Box, {0, 0, -0.6f}, {0, 0, 0.6f}, 0.06f, true, {2, 1, 0.1f}},
        PathCase{"BoxStopsShort", Target::Box, {-3, 0, 0}, {-1.2f, 0, 0}, 0.1f, false},
        PathCase{"BoxEndsWithinReach", Target::Box, {-3, 0, 0}, {-1.05f, 0, 0}, 0.1f, true},
        PathCase{"BoxStartsWithinReach", Target::Box, {-1.05f, 0, 0}, {3, 0, 0}, 0.1f, false},
        PathCase{"BoxStartsInside", Target::Box, {0, 0, 0}, {3, 0, 0}, 0.1f, false},
        PathCase{"BoxMovingAway", Target::Box, {-2, 0, 0}, {-3, 0, 0}, 0.1f, false},
        PathCase{"BoxStandingStill", Target::Box, {-2, 0, 0}, {-2, 0, 0}, 0.1f, false},
        PathCase{"BoxPassesBeside", Target::Box, {-3, 1.2f, 0}, {3, 1.2f, 0}, 0.1f, false},
        PathCase{"BoxGrazesAFace", Target::Box, {-3, 1.05f, 0}, {3, 1.05f, 0}, 0.1f, true},
        PathCase{"BoxMissesARoundedCorner", Target::Box, {3, CORNER_FAR - 3, 0}, {CORNER_FAR - 3, 3, 0}, 0.1f, false},
        PathCase{"BoxClipsARoundedCorner", Target::Box, {3, CORNER_NEAR - 3, 0}, {CORNER_NEAR - 3, 3, 0}, 0.1f, true},
        PathCase{"BoxDiagonalThroughAllAxes", Target::Box, {3, 3, 3}, {-3, -2, -3}, 0.0f, true},
        PathCase{"SphereStraightThrough", Target::Sphere, {-3, 0, 0}, {3, 0, 0}, 0.5f, true, {0, 0, 0}},
        PathCase{"SphereOffCentre", Target::Sphere, {2, 4, 0}, {2, 6, 0}, 0.5f, true, {2, 5.3f, 0}},
        PathCase{"SpherePassesBeside", Target::Sphere, {-3, 0.6f, 0}, {3, 0.6f, 0}, 0.5f, false, {0, 0, 0}},
        PathCase{"SphereGrazed", Target::Sphere, {-3, 0.45f, 0}, {3, 0.45f, 0}, 0.5f, true, {0, 0, 0}},
        PathCase{"SphereStopsShort", Target::Sphere, {-3, 0, 0}, {-0.6f, 0, 0}, 0.5f, false, {0, 0, 0}},
        PathCase{"SphereEndsWithinReach", Target::Sphere, {-3, 0, 0}, {-0.45f, 0, 0}, 0.5f, true, {0, 0, 0}},
        PathCase{"SphereStartsWithinReach", Target::Sphere, {-0.45f, 0, 0}, {3, 0, 0}, 0.5f, false, {0, 0, 0}},
        PathCase{"SphereMovingAway", Target::Sphere, {-1, 0, 0}, {-3, 0, 0}, 0.5f, false, {0, 0, 0}},
        PathCase{"SphereStandingStill", Target::Sphere, {-1, 0, 0}, {-1, 0, 0}, 0.5f, false, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Engine
