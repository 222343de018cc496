/*
 * Fills the follow and look-at targets of the virtual camera on the same object. OnEnable and
 * Start both go through Resolve, which keeps a target it already has and otherwise searches by
 * tag; the started flag keeps enables before Start silent.
 */
#include "camera/virtual_cam_target_finder.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(VirtualCamTargetFinder) {
  type.Field("target", &VirtualCamTargetFinder::target)
      .Field("targetTag", &VirtualCamTargetFinder::targetTag)
      .Field("setFollow", &VirtualCamTargetFinder::setFollow)
      .Field("setLookAt", &VirtualCamTargetFinder::setLookAt);
}

// Before Start the scene may still be waking, so a missing target is only reported from Start on.
void VirtualCamTargetFinder::OnEnable() { Resolve(started); }

void VirtualCamTargetFinder::Start() {
  started = true;
  Resolve(true);
}

void VirtualCamTargetFinder::Resolve(bool warn) {
  auto* camera = GetComponent<Engine::VirtualCamera>();
  if (!camera) {
    // Both warnings share this flag, so a component logs at most one of them in its lifetime.
    if (warn && !warned) {
      warned = true;
      Engine::Log::Warning("VirtualCamTargetFinder: '{}' has no virtual camera", GetGameObject()->GetName());
    }
    return;
  }
  if (!target) target = FindByTag(targetTag);
  if (!target) {
    if (warn && !warned) {
      warned = true;
      Engine::Log::Warning(
          "VirtualCamTargetFinder: there is no object tagged '{}' for the camera '{}'; it keeps its own pose",
          targetTag, GetGameObject()->GetName());
    }
    return;
  }
  // A cleared flag leaves that field of the camera as it was, rather than emptying it.
  if (setFollow) camera->follow = target;
  if (setLookAt) camera->lookAt = target;
}

Engine::Transform* VirtualCamTargetFinder::FindByTag(const std::string& tag) {
  Engine::Transform* found = nullptr;
  Engine::World::Current().ForEachObject([&](Engine::GameObject* object) {
    // The walk visits the remaining objects after a match; testing found first keeps the earliest
    // one.
    if (!found && object->ActiveInHierarchy() && !object->IsDormant() && object->CompareTag(tag))
      found = object->GetTransform();
  });
  return found;
}

}  // namespace CorvalePackages::CameraTransition
