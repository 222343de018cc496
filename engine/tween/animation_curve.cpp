/*
 * Evaluates a keyframed curve in two stages. The constructor sorts the keys and settles both
 * tangents of each one, so that Evaluate only has to find the segment around a time and blend its
 * two ends. The settled copies sit beside the original keys, in the same order.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keysIn) : keys(std::move(keysIn)) {
  // Stable, so keys sharing a time keep the order they were given in and form a step.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  const size_t n = keys.size();
  resolved.reserve(n);
  auto slope = [&](size_t a, size_t b) {
    const float dt = keys[b].time - keys[a].time;
    // Keys at the same time get slope 0 instead of a division by zero.
    return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
  };
  for (size_t i = 0; i < n; ++i) {
    float automatic = 0;
    // An inner key takes the slope between its two neighbours: with (0, 0) and (2, 4) around it,
    // 2. A lone key keeps 0.
    if (n > 1) automatic = i == 0 ? slope(0, 1) : i == n - 1 ? slope(n - 2, n - 1) : slope(i - 1, i + 1);
    resolved.push_back(
        {keys[i].time, keys[i].value, keys[i].inTangent.value_or(automatic), keys[i].outTangent.value_or(automatic)});
  }
}

AnimationCurve AnimationCurve::Linear() {
  Keyframe from, to;
  to.time = 1;
  to.value = 1;
  return AnimationCurve({from, to});
}

float AnimationCurve::Evaluate(float time) const {
  if (resolved.empty()) return 0;
  if (time <= resolved.front().time) return resolved.front().value;
  if (time >= resolved.back().time) return resolved.back().value;
  const auto next =
      std::upper_bound(resolved.begin(), resolved.end(), time, [](float t, const Resolved& k) { return t < k.time; });
  // For a time strictly between the end keys, next is the first key later than it, so a key
  // precedes it.
  const Resolved& a = *(next - 1);
  const Resolved& b = *next;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time while s runs 0..1, hence the factor dt.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
