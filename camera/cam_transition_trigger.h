#pragma once
// CamTransitionTrigger: a trigger volume that starts a camera transition when anything enters it, by
// the operation that matches the handler's camera mode.

#include <string>

#include "camera/camera_mode.h"
#include "engine/camera/camera_blend.h"
#include "engine/core/component.h"
#include "engine/tween/ease.h"

namespace CorvalePackages::CameraTransition {

class CamTransitionTrigger : public Engine::Component {
 public:
  /// Not read: the handler's mode decides.
  CameraMode cameraMode = CameraMode::Standard;
  std::string camID;
  float transitionTime = 0;                                                   ///< seconds
  Engine::Ease transitionEase = Engine::Ease::Unset;                          ///< Standard mode
  Engine::CameraBlendStyle vtTransitionEase = Engine::CameraBlendStyle::Cut;  ///< Vistrel mode

  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(CamTransitionTrigger);
};

}  // namespace CorvalePackages::CameraTransition
