/*
 * Looks for a Camera on the same object once, at Awake, and only logs a warning when there is
 * none.
 */
#include "camera/fix_mobile_depth.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(FixMobileDepth) {}

void FixMobileDepth::Awake() {
  if (!GetComponent<Engine::Camera>())
    Engine::Log::Warning("FixMobileDepth: '{}' has no camera to render depth for", GetGameObject()->GetName());
}

}  // namespace CorvalePackages::CameraTransition
