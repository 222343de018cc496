/*
 * Forwards a trigger entry to the handler singleton as a transition to camID. The entering
 * collider is ignored, so filtering has to come from the collision set-up.
 */
#include "camera/cam_transition_trigger.h"

#include "camera/cam_transition_handler.h"

namespace CorvalePackages::CameraTransition {

REFLECT_TYPE(CamTransitionTrigger) {
  type.Field("cameraMode", &CamTransitionTrigger::cameraMode)
      .Field("camID", &CamTransitionTrigger::camID)
      .Field("transitionTime", &CamTransitionTrigger::transitionTime)
      .Field("transitionEase", &CamTransitionTrigger::transitionEase)
      .Field("vtTransitionEase", &CamTransitionTrigger::vtTransitionEase);
}

void CamTransitionTrigger::OnTriggerEnter(Engine::Collider* other) {
  (void)other;
  CamTransitionHandler* handler = CamTransitionHandler::I();
  // The handler's mode picks the ease as well as the operation: transitionEase goes with the
  // tween, vtTransitionEase with the brain's blend.
  switch (handler->cameraMode) {
    case CameraMode::Standard:
      handler->CamTransitionStandard(camID, transitionTime, transitionEase);
      break;
    case CameraMode::Vistrel:
      handler->CamTransitionVirtual(camID, transitionTime, vtTransitionEase);
      break;
  }
}

}  // namespace CorvalePackages::CameraTransition
