#pragma once
// Ground shadows: a soft shadow on the ground plane for each caster's world box, cast along the light.
// A box's shadow is its footprint swept along the light's run across the ground from the box's bottom to
// its top, so a post casts a thin slanting streak and a wide low wall a band just behind it. The
// renderer draws them all in one instanced pass, each pixel taking the darkest shadow over it, so that
// the blocks of a wall cast one shadow rather than a stack of overlapping ones.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace Engine {

struct ShadowSettings {
  bool enabled = true;
  float groundHeight = 0.02f;  ///< the plane shadows lie on: just above the road and its paint
  float strength = 0.42f;      ///< darkening of a shadow of a caster standing on the ground (0 to 1)
  float fadeHeight = 5;        ///< a caster whose bottom is this high above the ground casts nothing
  float softness = 0.18f;      ///< blur at the rim, world units, for a caster on the ground
};

/// One shadow on the ground plane, in its x/z coordinates.
struct GroundShadow {
  glm::vec2 center{0.0f};    ///< centre of the footprint where the caster's bottom casts it
  glm::vec2 halfSize{0.0f};  ///< half the footprint's width (x) and depth (z)
  glm::vec2 sweep{0.0f};     ///< how far the footprint moves from the caster's bottom to its top
  float softness = 0;        ///< rim blur, world units
  float strength = 0;        ///< darkening at the core, 0 to 1
};

/// The shadow that the world box `boundsMin`..`boundsMax` casts with light travelling along
/// `lightDirection`; none when the box lies below the ground or floats too high to cast one.
std::optional<GroundShadow> ProjectGroundShadow(glm::vec3 boundsMin, glm::vec3 boundsMax, glm::vec3 lightDirection,
                                                const ShadowSettings& settings);

}  // namespace Engine
