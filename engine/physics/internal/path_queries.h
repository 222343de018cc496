#pragma once
// Exact queries of a point moving along a straight path against a sphere or a box, for the sweeps of
// sphere colliders: the sphere's centre is the point, and `reach` is everything that has to close
// (both radii and the contact offset). A path that starts within reach does not count: that contact
// belonged to the step before.

#include <glm/vec3.hpp>

namespace Engine {

/// Whether a point moving from `from` to `to` comes within `reach` of `centre`, having started further.
bool PathEntersSphere(const glm::vec3& from, const glm::vec3& to, const glm::vec3& centre, float reach);
/// Whether a point moving from `from` to `to` comes within `reach` of the box centred on the origin with
/// half sizes `halfExtents`, having started further. The path is in the box's own frame.
bool PathEntersBox(const glm::vec3& from, const glm::vec3& to, const glm::vec3& halfExtents, float reach);

}  // namespace Engine
