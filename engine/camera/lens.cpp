#include "engine/camera/lens.h"

#include "engine/core/game_object.h"

namespace Engine {

REFLECT_TYPE(CameraLens) { type.Field("fieldOfView", &CameraLens::fieldOfView); }

void ApplyLens(GameObject& object, float fieldOfView) {
  auto* lens = object.GetComponent<CameraLens>();
  if (!lens) lens = object.AddComponent<CameraLens>();
  lens->fieldOfView = fieldOfView;
}

}  // namespace Engine
