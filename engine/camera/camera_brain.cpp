#include "engine/camera/camera_brain.h"

#include "engine/camera/internal/camera_system.h"
#include "engine/camera/lens.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Engine {

REFLECT_TYPE(CameraBrain) {
  type.Field("defaultBlend", &CameraBrain::defaultBlend).Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void CameraBrain::UpdatePose(float scaledSeconds, float unscaledSeconds) {
  VirtualCamera* camera = World::Current().GetSubsystem<CameraSystem>().FindLiveCamera();
  if (camera != live.Get()) {
    // Blend from what the rendering camera shows now, so that a change in mid-blend does not jump.
    const Transform* own = GetTransform();
    blendFrom = {.position = own->GetPosition(), .rotation = own->GetRotation(), .fieldOfView = pose.fieldOfView};
    blending = camera && hadLive && !defaultBlend.IsCut();
    if (blending) {
      activeBlend = defaultBlend;
      blendElapsed = 0;
    }
    live = camera;
    hadLive = hadLive || camera;
  }
  if (!camera) {
    blending = false;
    return;  // nothing to follow: the camera holds its pose
  }

  const CameraPose target = camera->GetPose();
  if (blending) {
    // The frame that changed the live camera counts towards the blend: the switch happened during it.
    blendElapsed += ignoreTimeScale ? unscaledSeconds : scaledSeconds;
    const auto t = static_cast<float>(blendElapsed / activeBlend.time);
    // Frame times such as 1/60 s do not sum exactly; a blend within a hair of its end is over.
    if (t >= 1 - 1e-6f) {
      blending = false;
      pose = target;
    } else {
      blendWeight = activeBlend.Evaluate(t);
      pose = CameraPose::Blend(blendFrom, target, blendWeight);
    }
  } else {
    pose = target;
  }
  Transform* own = GetTransform();
  own->SetPosition(pose.position);
  own->SetRotation(pose.rotation);
  ApplyLens(*GetGameObject(), pose.fieldOfView);
}

void CameraBrain::OnEnable() { World::Current().GetSubsystem<CameraSystem>().Add(*this); }

void CameraBrain::OnDisable() {
  if (auto* system = World::Current().FindSubsystem<CameraSystem>()) system->Remove(*this);
}

}  // namespace Engine
