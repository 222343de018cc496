/*
 * Switches the game view between cameras looked up by id. Awake and each transition whose id is
 * found first run SetMainCamera, which settles whether the ordinary camera or the brain is on, and
 * then use one of two paths: activating one listed virtual camera for the brain, or tweening the
 * ordinary camera to a marker's transform. The public entry points turn an id into a camera and
 * pass it to the matching CamTransition overload. An unknown id ends in a warning before anything
 * is switched, so the current view stays.
 */
#include "camera/cam_transition_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(CamTransitionHandler) {
  type.Field("cameraMode", &CamTransitionHandler::cameraMode)
      .Field("standardMainCamera", &CamTransitionHandler::standardMainCamera)
      .Field("allStandardCameras", &CamTransitionHandler::allStandardCameras)
      .Field("defaultVirtualCam", &CamTransitionHandler::defaultVirtualCam)
      .Field("vistrelBrain", &CamTransitionHandler::vistrelBrain)
      .Field("allVistrelCameras", &CamTransitionHandler::allVistrelCameras);
}

void CamTransitionHandler::Awake() {
  SetMainCamera();
  SetVirtualCamsDisable();
}

// The scan runs to the end instead of stopping at a match, so a later entry with the same id wins
// even when its reference is empty: "A" with a camera followed by "A" without one gives null.
Engine::VirtualCamera* CamTransitionHandler::GetVirtualCameraById(const std::string& camId) const {
  Engine::VirtualCamera* found = nullptr;
  for (const VistrelVirtualCamInfo& info : allVistrelCameras)
    if (info.camId == camId) found = info.virtualCamera.Get();
  return found;
}

Engine::Camera* CamTransitionHandler::GetStandardCameraById(const std::string& camId) const {
  Engine::Camera* found = nullptr;
  for (const StandardCamInfo& info : allStandardCameras)
    if (info.camId == camId) found = info.standardCamera.Get();
  return found;
}

void CamTransitionHandler::CamTransitionVirtual(const std::string& targetTransitionCameraId, float transitionTime,
                                                Engine::CameraBlendStyle ease) {
  Engine::VirtualCamera* target = GetVirtualCameraById(targetTransitionCameraId);
  if (!target) {
    Engine::Log::Warning("There is no virtual camera assign for => '{}'", targetTransitionCameraId);
    return;
  }
  CamTransition(*target, transitionTime, ease);
}

void CamTransitionHandler::CamTransitionStandard(const std::string& targetTransitionCameraId, float transitionTime,
                                                 Engine::Ease ease) {
  Engine::Camera* target = GetStandardCameraById(targetTransitionCameraId);
  if (!target) {
    Engine::Log::Warning("There is no standard camera assign for => '{}'", targetTransitionCameraId);
    return;
  }
  CamTransition(*target->GetTransform(), transitionTime, ease);
}

void CamTransitionHandler::SetMainCamera() {
  // Checked on every call, so a cameraMode changed at run time takes effect at the next
  // transition.
  if (cameraMode == CameraMode::Standard && !standardMainCamera)
    Engine::Log::Warning("There is no standard main camera! Please assign a new standard Main Camera.");
  if (cameraMode == CameraMode::Vistrel && !vistrelBrain) {
    // Forgetting the ordinary camera keeps it rendering, since nothing else would.
    standardMainCamera = nullptr;
    Engine::Log::Warning("There is no VistrelBrain on scene! Please assign a new VistrelBrain");
  }
  Engine::GameObject* standardObject = standardMainCamera ? standardMainCamera->GetGameObject() : nullptr;
  Engine::GameObject* brainObject = vistrelBrain ? vistrelBrain->GetGameObject() : nullptr;
  // With the brain on the rendering camera itself, switching that object off would leave no view at
  // all; the brain alone is switched instead.
  if (standardObject && standardObject == brainObject) {
    // The brain is set here: the standard object is not null and equals the brain's object, so
    // that one came from a brain.
    vistrelBrain->SetEnabled(cameraMode == CameraMode::Vistrel);
    standardObject->SetActive(true);
    return;
  }
  if (cameraMode == CameraMode::Vistrel) {
    if (standardObject) standardObject->SetActive(false);
    if (brainObject) brainObject->SetActive(true);
  } else {
    if (standardObject) standardObject->SetActive(true);
    if (brainObject) brainObject->SetActive(false);
  }
}

void CamTransitionHandler::SetVirtualCamsDisable() {
  for (const VistrelVirtualCamInfo& info : allVistrelCameras)
    if (info.virtualCamera) info.virtualCamera->GetGameObject()->SetActive(false);
  // Must follow the loop, since the default camera may itself be in the list and would be switched
  // off again. Without a default, currentVirtualCam keeps its earlier value.
  if (defaultVirtualCam) {
    defaultVirtualCam->GetGameObject()->SetActive(true);
    currentVirtualCam = defaultVirtualCam;
  }
}

void CamTransitionHandler::CamTransition(Engine::VirtualCamera& target, float transitionTime,
                                         Engine::CameraBlendStyle ease) {
  SetMainCamera();
  SetVirtualCamsDisable();
  if (vistrelBrain) {
    // Written before the loop below activates the target, so that the brain holds this
    // transition's style and time when the live camera changes.
    vistrelBrain->defaultBlend.style = ease;
    vistrelBrain->defaultBlend.time = transitionTime;
  }
  for (const VistrelVirtualCamInfo& info : allVistrelCameras) {
    Engine::VirtualCamera* camera = info.virtualCamera.Get();
    if (!camera) continue;
    // Compared by camera, not by id: if two entries share the target camera, both leave it on,
    // where an id check could let the second switch it off.
    if (camera == &target) {
      currentVirtualCam = camera;
      camera->GetGameObject()->SetActive(true);
    } else {
      camera->GetGameObject()->SetActive(false);
    }
  }
}

void CamTransitionHandler::CamTransition(const Engine::Transform& target, float transitionTime, Engine::Ease ease) {
  SetMainCamera();
  // The warning of SetMainCamera has said why there is nothing to move.
  if (!standardMainCamera) return;
  Engine::Transform* camera = standardMainCamera->GetTransform();
  // Ends tweens still running on this transform, so that an interrupted transition does not
  // compete with the new one for the pose.
  Engine::Tweens::Kill(camera, false);
  Engine::Tweens::Move(camera, target.GetPosition(), transitionTime).SetEase(ease);
  // The marker's own angles are taken as world angles, as the marker cameras sit at the top of the scene.
  Engine::Tweens::Rotate(camera, target.GetLocalEulerAngles(), transitionTime, Engine::RotateMode::Shortest)
      .SetEase(ease);
}

}  // namespace CorvalePackages::CameraTransition
