#pragma once
// CameraBrain: sits on the rendering camera's object and poses it from the live virtual camera each
// frame. When the live camera changes it blends with `defaultBlend`, starting from the pose the
// rendering camera had at that moment (position lerp, rotation slerp, field-of-view lerp) towards the
// new camera's current pose. The first live camera it ever sees is taken at once.

#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_pose.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"

namespace Engine {

class CameraBrain final : public Component {
 public:
  CameraBlendDefinition defaultBlend;
  bool ignoreTimeScale = false;  ///< blends in real time instead of game time

  /// The virtual camera the brain follows; null when no camera is a candidate.
  VirtualCamera* GetLiveCamera() const { return live.Get(); }
  bool IsBlending() const { return blending; }
  /// Weight of the live camera in the current blend (1 when not blending).
  float GetBlendWeight() const { return blending ? blendWeight : 1.0f; }
  /// The pose given to the rendering camera in the last update.
  const CameraPose& GetPose() const { return pose; }

  /// One frame: picks the live camera, advances the blend and poses this object; the CameraSystem calls it.
  void UpdatePose(float scaledSeconds, float unscaledSeconds);

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(CameraBrain);

 private:
  Ref<VirtualCamera> live;
  bool hadLive = false;
  bool blending = false;
  CameraBlendDefinition activeBlend;  ///< the blend in progress keeps the style it started with
  CameraPose blendFrom;
  double blendElapsed = 0;  ///< seconds; double so that many short frames add up exactly enough
  float blendWeight = 1;
  CameraPose pose;
};

}  // namespace Engine
