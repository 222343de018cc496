#include "engine/render/ground_shadow.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine {

namespace {

// A light lower than this (its sine) would throw shadows across the whole road; they are cut there.
constexpr float MIN_LIGHT_ELEVATION = 0.35f;

}  // namespace

std::optional<GroundShadow> ProjectGroundShadow(glm::vec3 boundsMin, glm::vec3 boundsMax, glm::vec3 lightDirection,
                                                const ShadowSettings& settings) {
  const float ground = settings.groundHeight;
  if (boundsMax.y <= ground || settings.strength <= 0) return std::nullopt;
  // A caster sunk into the ground casts from where it comes out of it.
  const float bottom = std::max(boundsMin.y, ground) - ground;
  const float top = boundsMax.y - ground;
  const float fade = settings.fadeHeight > 0 ? 1 - bottom / settings.fadeHeight : 0;
  if (fade <= 0) return std::nullopt;

  const float length = glm::length(lightDirection);
  const glm::vec3 light = length > 0 ? lightDirection / length : glm::vec3(0, -1, 0);
  // Ground distance the shadow runs per unit of height.
  const glm::vec2 run = glm::vec2(light.x, light.z) / std::max(-light.y, MIN_LIGHT_ELEVATION);

  GroundShadow shadow;
  shadow.halfSize = 0.5f * glm::vec2(boundsMax.x - boundsMin.x, boundsMax.z - boundsMin.z);
  shadow.center = 0.5f * glm::vec2(boundsMin.x + boundsMax.x, boundsMin.z + boundsMax.z) + run * bottom;
  shadow.sweep = run * (top - bottom);
  // Higher casters throw blurrier, fainter shadows.
  shadow.softness = settings.softness * (1 + bottom);
  shadow.strength = std::clamp(settings.strength, 0.0f, 1.0f) * fade;
  return shadow;
}

}  // namespace Engine
