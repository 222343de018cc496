/*
 * Shapes the offsets of punches and hops over a tween's progress p; both curves are zero at or
 * outside 0 and 1.
 */
#include "engine/tween/internal/tween_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

int PunchHalfSwings(float vibrato, float durationSeconds) {
  const long halves = std::lround(2.0 * std::max(vibrato, 0.0f) * std::max(durationSeconds, 0.0f));
  return static_cast<int>(std::clamp(halves, 1L, 10000L));
}

// With 4 half-swings and elasticity 1, p = 0.375 scales to 1.5: swing 1, amplitude 0.75, sine 1,
// result -0.75.
float PunchWave(float p, int halfSwings, float elasticity) {
  if (p <= 0 || p >= 1) return 0;
  const int k = std::max(halfSwings, 1);
  const float scaled = p * static_cast<float>(k);
  // Rounding may lift scaled to k when p is just under 1; the cap stays on the last swing.
  const int swing = std::min(static_cast<int>(scaled), k - 1);
  const float within = scaled - static_cast<float>(swing);
  const float amplitude = 1 - static_cast<float>(swing) / static_cast<float>(k);
  const float side = swing % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
  return side * amplitude * std::sin(std::numbers::pi_v<float> * within);
}

float JumpArc(float p, int hops) {
  if (p <= 0 || p >= 1 || hops < 1) return 0;
  const float scaled = p * static_cast<float>(hops);
  const float f = scaled - std::floor(scaled);
  return 4 * f * (1 - f);
}

}  // namespace Engine
