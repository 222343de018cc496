#pragma once
// CameraPose: what a virtual camera asks of the rendering camera, and what the brain blends.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  ///< vertical degrees

  /// Position and field of view lerped, rotation slerped the short way; weight 0 gives `from`.
  static CameraPose Blend(const CameraPose& from, const CameraPose& to, float weight) {
    return {.position = from.position + (to.position - from.position) * weight,
            .rotation = glm::slerp(from.rotation, glm::dot(from.rotation, to.rotation) < 0 ? -to.rotation : to.rotation,
                                   weight),
            .fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * weight};
  }
};

}  // namespace Engine
