/*
 * Turns linear progress t into eased progress, one formula per ease. EvaluateEase pins both ends
 * first and then picks the formula. The power eases share In, Out and InOut, and the three bounces
 * are all built from OutBounce. Back and elastic eases leave the 0..1 range on the way, so callers
 * must accept such results.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/type_builder.h"

namespace Engine {

// A new ease needs an entry here for its name and a case in EvaluateEase, which otherwise returns
// t unchanged.
REFLECT_ENUM(Ease, {{"Unset", Ease::Unset},
                    {"Linear", Ease::Linear},
                    {"InSine", Ease::InSine},
                    {"OutSine", Ease::OutSine},
                    {"InOutSine", Ease::InOutSine},
                    {"InQuad", Ease::InQuad},
                    {"OutQuad", Ease::OutQuad},
                    {"InOutQuad", Ease::InOutQuad},
                    {"InCubic", Ease::InCubic},
                    {"OutCubic", Ease::OutCubic},
                    {"InOutCubic", Ease::InOutCubic},
                    {"InQuart", Ease::InQuart},
                    {"OutQuart", Ease::OutQuart},
                    {"InOutQuart", Ease::InOutQuart},
                    {"InQuint", Ease::InQuint},
                    {"OutQuint", Ease::OutQuint},
                    {"InOutQuint", Ease::InOutQuint},
                    {"InExpo", Ease::InExpo},
                    {"OutExpo", Ease::OutExpo},
                    {"InOutExpo", Ease::InOutExpo},
                    {"InCirc", Ease::InCirc},
                    {"OutCirc", Ease::OutCirc},
                    {"InOutCirc", Ease::InOutCirc},
                    {"InBack", Ease::InBack},
                    {"OutBack", Ease::OutBack},
                    {"InOutBack", Ease::InOutBack},
                    {"InElastic", Ease::InElastic},
                    {"OutElastic", Ease::OutElastic},
                    {"InOutElastic", Ease::InOutElastic},
                    {"InBounce", Ease::InBounce},
                    {"OutBounce", Ease::OutBounce},
                    {"InOutBounce", Ease::InOutBounce},
                    {"Custom", Ease::Custom}});

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Overshoot of the back eases: about 10 % past the end value.
constexpr float BACK = 1.70158f;
// InOutBack halves each half's swing, so it needs a larger constant to overshoot by the same 10 %
// or so.
constexpr float BACK_IN_OUT = BACK * 1.525f;

float OutBounce(float t) {
  // Four parabolic arcs, each a quarter as high as the one before, touching 1 at their ends.
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  // n is d squared, so the first arc reaches exactly 1 at t = 1 / d.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Measures t from the middle of the arc, its lowest point. The arc spans 1 / d to 2 / d, so
    // its ends lie 0.5 / d away and give 0.25 + 0.75 = 1; the later arcs work the same way.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float In(int n, float t) { return Power(t, n); }
float Out(int n, float t) { return 1 - Power(1 - t, n); }
float InOut(int n, float t) { return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2; }

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // Exact ends matter because some formulas miss them: InExpo would give 2^-10, about 0.001, at 0.
  // The limits also keep the square roots of the circ eases from going negative.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Unset:
      // DEFAULT_EASE must not be Unset itself, or this call would never end.
      return EvaluateEase(DEFAULT_EASE, t);
    case Ease::Linear:
    // No curve reaches this function, so Custom is plain linear here.
    case Ease::Custom:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * PI / 2);
    case Ease::OutSine:
      return std::sin(t * PI / 2);
    case Ease::InOutSine:
      return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad:
      return In(2, t);
    case Ease::OutQuad:
      return Out(2, t);
    case Ease::InOutQuad:
      return InOut(2, t);
    case Ease::InCubic:
      return In(3, t);
    case Ease::OutCubic:
      return Out(3, t);
    case Ease::InOutCubic:
      return InOut(3, t);
    case Ease::InQuart:
      return In(4, t);
    case Ease::OutQuart:
      return Out(4, t);
    case Ease::InOutQuart:
      return InOut(4, t);
    case Ease::InQuint:
      return In(5, t);
    case Ease::OutQuint:
      return Out(5, t);
    case Ease::InOutQuint:
      return InOut(5, t);
    case Ease::InExpo:
      return std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Power(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack:
      // Negative until t is about 0.63 (BACK / (BACK + 1)), which is the pull back before the
      // move.
      return (BACK + 1) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (BACK + 1) * u * u * u + BACK * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((BACK_IN_OUT + 1) * 2 * t - BACK_IN_OUT)) / 2
                      : (Power(2 * t - 2, 2) * ((BACK_IN_OUT + 1) * (2 * t - 2) + BACK_IN_OUT) + 2) / 2;
    case Ease::InElastic:
      // The sine repeats every 0.3 of t while the power of two grows towards 1. The offset 10.75
      // puts the sine at -1 when t = 1, so the curve arrives at 1.
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * PI / 3));
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * PI / 3)) + 1;
    case Ease::InOutElastic: {
      // Both halves give 0.5 at t = 0.5, where the sine's argument is -1.125 * c, a quarter turn
      // back.
      const float c = 2 * PI / 4.5f;
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBounce:
      // OutBounce run backwards and upside down, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that matches no case; it is treated as linear.
  return t;
}

}  // namespace Engine
