// Eases against their mathematical definitions, and keyframed curves as eases.

#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween/animation_curve.h"

namespace Engine {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, MatchesTheDefinitionsAtSamplePoints) {
  const float pi = std::numbers::pi_v<float>;
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.25f, 0.0625f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      // 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2: past the end on the way
      {Ease::OutBack, 0.5f, 1 - 2.70158f / 8 + 1.70158f / 4},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},
      // 2^-5 sin(4.25 * 2pi/3) + 1, and sin(8.5 pi / 3) = sin(pi / 6)
      {Ease::OutElastic, 0.5f, 1 + 0.5f / 32},
      {Ease::Unset, 0.25f, 0.4375f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
  for (int e = 0; e <= int(Ease::Custom); ++e) {
    EXPECT_EQ(EvaluateEase(Ease(e), 0), 0.0f) << e;
    EXPECT_EQ(EvaluateEase(Ease(e), 1), 1.0f) << e;
    // Close to the ends, no ease jumps away from them (the circular eases are steepest there).
    EXPECT_NEAR(EvaluateEase(Ease(e), 1e-6f), 0.0f, 0.01f) << e;
    EXPECT_NEAR(EvaluateEase(Ease(e), 1 - 1e-6f), 1.0f, 0.01f) << e;
  }
}

TEST(AnimationCurveTest, HermiteSegmentsWithGivenAndComputedTangents) {
  const AnimationCurve hill({{.time = 1, .value = 0, .inTangent = 0, .outTangent = 0},
                             {.time = 0, .value = 0, .inTangent = 0, .outTangent = 0},
                             {.time = 0.5f, .value = 1, .inTangent = 0, .outTangent = 0}});
  EXPECT_EQ(hill.Keys().front().time, 0.0f) << "keys are sorted";
  EXPECT_NEAR(hill.Evaluate(0.25f), 0.5f, 1e-6f);  // smoothstep half-way up
  EXPECT_NEAR(hill.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(hill.Evaluate(0.875f), 0.15625f, 1e-6f);
  EXPECT_EQ(hill.Evaluate(-1), 0.0f);
  EXPECT_EQ(hill.Evaluate(2), 0.0f);

  // Without tangents two keys make a straight line, three keys a smooth curve through the middle one.
  const AnimationCurve line = AnimationCurve::Linear();
  EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6f);
  const AnimationCurve bend({{.time = 0, .value = 0}, {.time = 1, .value = 2}, {.time = 2, .value = 2}});
  EXPECT_NEAR(bend.Evaluate(1), 2.0f, 1e-6f);
  EXPECT_GT(bend.Evaluate(1.5f), 2.0f) << "the slope through the middle key carries on a little";
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

}  // namespace
}  // namespace Engine
