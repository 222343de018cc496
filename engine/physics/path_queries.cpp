#include "engine/physics/internal/path_queries.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {
namespace {

float SquaredDistanceToBox(const glm::vec3& point, const glm::vec3& half) {
  const glm::vec3 outside = glm::max(glm::abs(point) - half, glm::vec3(0.0f));
  return glm::dot(outside, outside);
}

}  // namespace

bool PathEntersSphere(const glm::vec3& from, const glm::vec3& to, const glm::vec3& centre, float reach) {
  const glm::vec3 start = from - centre;
  const glm::vec3 move = to - from;
  const float reachSquared = reach * reach;
  if (glm::dot(start, start) <= reachSquared) return false;
  const float along = glm::dot(start, move);
  const float length = glm::dot(move, move);
  // Closest approach at or before the start: the path only moves away.
  if (along >= 0 || length <= 0) return false;
  const glm::vec3 closest = start + move * std::min(-along / length, 1.0f);
  return glm::dot(closest, closest) <= reachSquared;
}

bool PathEntersBox(const glm::vec3& from, const glm::vec3& to, const glm::vec3& halfExtents, float reach) {
  const glm::vec3 half = glm::abs(halfExtents);
  const float reachSquared = reach * reach;
  if (SquaredDistanceToBox(from, half) <= reachSquared) return false;
  const glm::vec3 low = glm::min(from, to), high = glm::max(from, to);
  for (int axis = 0; axis < 3; ++axis)
    if (low[axis] > half[axis] + reach || high[axis] < -half[axis] - reach) return false;

  // The squared distance along the path is convex and, between the points where the path crosses a face
  // plane, a plain quadratic: its least value on each piece settles the question exactly.
  const glm::vec3 move = to - from;
  float cuts[8];
  int count = 0;
  cuts[count++] = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (move[axis] == 0) continue;
    for (float plane : {-half[axis], half[axis]}) {
      const float t = (plane - from[axis]) / move[axis];
      if (t > 0 && t < 1) cuts[count++] = t;
    }
  }
  cuts[count++] = 1;
  std::sort(cuts, cuts + count);
  for (int i = 0; i + 1 < count; ++i) {
    const float t0 = cuts[i], t1 = cuts[i + 1];
    if (!(t1 > t0)) continue;
    const glm::vec3 middle = from + move * (0.5f * (t0 + t1));
    // Outside a face on an axis, the gap on that axis is offset + slope * t.
    float a = 0, b = 0, c = 0;
    for (int axis = 0; axis < 3; ++axis) {
      float offset, slope;
      if (middle[axis] > half[axis]) {
        offset = from[axis] - half[axis];
        slope = move[axis];
      } else if (middle[axis] < -half[axis]) {
        offset = -half[axis] - from[axis];
        slope = -move[axis];
      } else {
        continue;
      }
      a += slope * slope;
      b += offset * slope;
      c += offset * offset;
    }
    const float t = a > 0 ? std::clamp(-b / a, t0, t1) : t0;
    if ((a * t + 2 * b) * t + c <= reachSquared) return true;
  }
  return false;
}

}  // namespace Engine
