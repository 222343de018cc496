/*
 * Works out the pose a virtual camera asks for and enters the camera as a candidate while it is
 * enabled. The pose is built afresh on each call, in a fixed order: own transform, follow target,
 * aim, then noise. Nothing is written back to the transform, so shake does not build up from frame
 * to frame.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>

#include "engine/camera/camera_noise.h"
#include "engine/camera/internal/camera_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Engine {

REFLECT_TYPE(VirtualCamera) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

namespace {

/// The rotation whose forward (+z) points along `direction` with +y kept up as far as possible.
bool LookRotation(const glm::vec3& direction, glm::quat& rotation) {
  const float length = glm::length(direction);
  // With the target at the camera's own position there is no direction to aim in; `rotation` stays
  // untouched, so `GetPose` keeps the transform's own.
  if (length < 1e-6f) return false;
  const glm::vec3 forward = direction / length;
  glm::vec3 up(0, 1, 0);
  // Looking almost straight up or down, the cross product with +y would shrink towards zero. The
  // sign chosen here keeps `right` at +x for both straight up and straight down.
  if (std::abs(forward.y) > 0.9999f) up = glm::vec3(0, 0, forward.y > 0 ? -1.0f : 1.0f);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  rotation = glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
  return true;
}

}  // namespace

CameraPose VirtualCamera::GetPose() const {
  const Transform* own = GetTransform();
  CameraPose pose{.position = own->GetPosition(), .rotation = own->GetRotation(), .fieldOfView = fieldOfView};
  if (const Transform* target = follow.Get()) pose.position = target->GetPosition() + followOffset;
  if (const Transform* target = lookAt.Get())
    LookRotation(target->GetPosition() + trackedObjectOffset - pose.position, pose.rotation);
  if (const auto* noise = GetGameObject()->GetComponent<CameraNoise>(); noise && noise->IsEnabled()) {
    const NoiseOffsets offsets = noise->GetOffsets();
    // The offset is camera-local, so it is turned by the aimed rotation before the next line
    // shakes that rotation.
    pose.position += pose.rotation * offsets.position;
    pose.rotation = pose.rotation * EulerToQuat(offsets.rotationDegrees);
  }
  return pose;
}

void VirtualCamera::OnEnable() {
  CameraSystem& system = World::Current().GetSubsystem<CameraSystem>();
  // A fresh stamp on every enable lets a camera that is switched on again win priority ties.
  activationStamp = system.NextActivationStamp();
  system.Add(*this);
}

void VirtualCamera::OnDisable() {
  if (auto* system = World::Current().FindSubsystem<CameraSystem>()) system->Remove(*this);
}

}  // namespace Engine
