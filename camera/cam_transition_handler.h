#pragma once
// CamTransitionHandler: changes the view by camera id. In Standard mode the rendering camera is tweened
// to a marker's pose; in Vistrel mode the target virtual camera is made the only live one of the list
// and the brain blends to it with the given style and time. Each transition replaces the one before.

#include <string>
#include <vector>

#include "camera/camera_mode.h"
#include "camera/standard_cam_info.h"
#include "camera/vistrel_virtual_cam_info.h"
#include "core/singleton.h"
#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"

namespace CorvalePackages::CameraTransition {

class CamTransitionHandler : public Corvale::Core::Singleton<CamTransitionHandler> {
 public:
  CameraMode cameraMode = CameraMode::Standard;
  /// The rendering camera of Standard mode.
  Engine::Ref<Engine::Camera> standardMainCamera;
  std::vector<StandardCamInfo> allStandardCameras;
  /// Live after set-up (Vistrel mode).
  Engine::Ref<Engine::VirtualCamera> defaultVirtualCam;
  /// On the rendering camera; blends between the virtual cameras in Vistrel mode.
  Engine::Ref<Engine::CameraBrain> vistrelBrain;
  std::vector<VistrelVirtualCamInfo> allVistrelCameras;

  void Awake() override;

  /// Makes the virtual camera `targetTransitionCameraId` live, the brain blending to it over
  /// `transitionTime` seconds in style `ease` (Cut, or a time of 0, switches at once).
  void CamTransitionVirtual(const std::string& targetTransitionCameraId, float transitionTime,
                            Engine::CameraBlendStyle ease);
  /// Tweens the rendering camera to the pose of the marker `targetTransitionCameraId` over
  /// `transitionTime` seconds with `ease`.
  void CamTransitionStandard(const std::string& targetTransitionCameraId, float transitionTime, Engine::Ease ease);
  /// The virtual camera of the last entry with this id (exact match), or null.
  Engine::VirtualCamera* GetVirtualCameraById(const std::string& camId) const;

  REFLECTED(CamTransitionHandler);

 private:
  /// Made live by the last transition.
  Engine::Ref<Engine::VirtualCamera> currentVirtualCam;

  Engine::Camera* GetStandardCameraById(const std::string& camId) const;
  /// Leaves the camera of the current mode on and the other off.
  void SetMainCamera();
  /// Turns every listed virtual camera off and the default one on.
  void SetVirtualCamsDisable();
  void CamTransition(Engine::VirtualCamera& target, float transitionTime, Engine::CameraBlendStyle ease);
  void CamTransition(const Engine::Transform& target, float transitionTime, Engine::Ease ease);
};

}  // namespace CorvalePackages::CameraTransition
