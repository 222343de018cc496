#include "engine/camera/lens.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace Engine {

REFLECT_TYPE(CameraLens) { type.Field("fieldOfView", &CameraLens::fieldOfView); }

void ApplyLens(GameObject& object, float fieldOfView) {
  // The rendering camera takes the lens when there is one; the lens component keeps it for headless brains.
  if (auto* camera = object.GetComponent<Camera>()) camera->fieldOfView = fieldOfView;
  auto* lens = object.GetComponent<CameraLens>();
  if (!lens) lens = object.AddComponent<CameraLens>();
  lens->fieldOfView = fieldOfView;
}

}  // namespace Engine
