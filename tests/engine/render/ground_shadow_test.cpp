#include "engine/render/ground_shadow.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Light straight down, and one that runs one unit towards +z for each unit it falls.
const glm::vec3 DOWN{0, -1, 0};
const glm::vec3 SLANTED{0, -1, 1};

TEST(GroundShadowTest, FootprintSweepsAlongTheLightFromBottomToTop) {
  const ShadowSettings settings{.groundHeight = 0, .strength = 0.5f, .fadeHeight = 4, .softness = 0.2f};
  const struct {
    const char* what;
    glm::vec3 lo, hi, light;
    glm::vec2 center, halfSize, sweep;
    float strength, softness;
  } cases[] = {
      {"a box on the ground under a high sun", {-1, 0, 2}, {1, 2, 3}, DOWN, {0, 2.5f}, {1, 0.5f}, {0, 0}, 0.5f, 0.2f},
      {"its shadow runs two units on for its height",
       {-1, 0, 2},
       {1, 2, 3},
       SLANTED,
       {0, 2.5f},
       {1, 0.5f},
       {0, 2},
       0.5f,
       0.2f},
      {"a box sunk into the road casts from the road up",
       {0, -1, 0},
       {2, 1, 2},
       SLANTED,
       {1, 1},
       {1, 1},
       {0, 1},
       0.5f,
       0.2f},
      {"a box floating at 2 casts further on, fainter and blurrier",
       {0, 2, 0},
       {2, 3, 2},
       SLANTED,
       {1, 3},
       {1, 1},
       {0, 1},
       0.25f,
       0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shadow = ProjectGroundShadow(c.lo, c.hi, c.light, settings);
    ASSERT_TRUE(shadow.has_value());
    EXPECT_FLOAT_EQ(shadow->center.x, c.center.x);
    EXPECT_FLOAT_EQ(shadow->center.y, c.center.y);
    EXPECT_FLOAT_EQ(shadow->halfSize.x, c.halfSize.x);
    EXPECT_FLOAT_EQ(shadow->halfSize.y, c.halfSize.y);
    EXPECT_NEAR(shadow->sweep.x, c.sweep.x, 1e-5f);
    EXPECT_NEAR(shadow->sweep.y, c.sweep.y, 1e-5f);
    EXPECT_FLOAT_EQ(shadow->strength, c.strength);
    EXPECT_FLOAT_EQ(shadow->softness, c.softness);
  }
}

TEST(GroundShadowTest, NothingBelowTheGroundOrTooHighAndNoEndlessShadowsAtDusk) {
  const ShadowSettings settings{.groundHeight = 0.5f, .fadeHeight = 4};
  EXPECT_FALSE(ProjectGroundShadow({0, -2, 0}, {1, 0.5f, 1}, DOWN, settings)) << "under the ground plane";
  EXPECT_FALSE(ProjectGroundShadow({0, 4.5f, 0}, {1, 6, 1}, DOWN, settings)) << "as high as the fade height";
  EXPECT_FALSE(ProjectGroundShadow({0, 0, 0}, {1, 1, 1}, DOWN, {.strength = 0})) << "shadows switched to nothing";

  // A light that grazes the ground would throw a shadow across the level; it is held to a short run.
  const auto low = ProjectGroundShadow({0, 0.5f, 0}, {1, 1.5f, 1}, {0, -0.01f, 1}, settings);
  ASSERT_TRUE(low);
  EXPECT_GT(low->sweep.y, 1.0f);
  EXPECT_LT(low->sweep.y, 3.0f);
  // A zero direction (no light set up) is taken as straight down rather than dividing by zero.
  const auto none = ProjectGroundShadow({0, 0.5f, 0}, {1, 1.5f, 1}, glm::vec3(0), settings);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->sweep, glm::vec2(0));
}

}  // namespace
}  // namespace Engine
