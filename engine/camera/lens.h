#pragma once
// The lens of the rendering camera. Until the render layer's Camera is wired in here, the field of view
// the brain chooses is kept in a CameraLens component on the camera's object.

#include "engine/core/component.h"

namespace Engine {

class GameObject;

class CameraLens final : public Component {
 public:
  float fieldOfView = 60;  ///< vertical degrees

  REFLECTED(CameraLens);
};

/// Sets the vertical field of view (degrees) of the rendering camera on `object`.
void ApplyLens(GameObject& object, float fieldOfView);

}  // namespace Engine
