/*
 * Both handlers first pass through SpendOnRunner, which reads the object the detector stored and
 * disables the detector's collider; only then do they change the limits on the shared
 * SwerveTouchController.
 */
#include "runner/narrow_area.h"

#include "core/keys.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "runner/narrow_area_detector.h"
#include "runner/swerve_touch_controller.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

REFLECT_TYPE(NarrowArea) {
  type.Field("minClampTr", &NarrowArea::minClampTr)
      .Field("maxClampTr", &NarrowArea::maxClampTr)
      .Method("NarrowAreaOnEnter", &NarrowArea::NarrowAreaOnEnter)
      .Method("NarrowAreaOnExit", &NarrowArea::NarrowAreaOnExit);
}

bool NarrowArea::SpendOnRunner(NarrowAreaDetector* detector, const char* operation) const {
  if (!detector) {
    // A call wired to an object without a NarrowAreaDetector arrives empty.
    Engine::Log::Warning("NarrowArea on '{}': {} was called without a NarrowAreaDetector", GetName(), operation);
    return false;
  }
  // Anything but the runner leaves the collider on, so the detector still waits for the runner.
  if (!detector->detectedObject || !detector->detectedObject->CompareTag(Keys::TAG_PLAYER)) return false;
  // A detector without a collider still returns true, and the handler goes on.
  if (auto* collider = detector->GetComponent<Engine::Collider>()) collider->SetEnabled(false);
  return true;
}

void NarrowArea::NarrowAreaOnEnter(NarrowAreaDetector* detector) {
  if (!SpendOnRunner(detector, "NarrowAreaOnEnter")) return;
  SwerveTouchController* swerve = SwerveTouchController::I();
  // The limits go in first, so that EaseInsideLimits runs with this stretch's transforms in place.
  swerve->SetClampTransforms(minClampTr.Get(), maxClampTr.Get());
  swerve->EaseInsideLimits();
}

void NarrowArea::NarrowAreaOnExit(NarrowAreaDetector* detector) {
  if (!SpendOnRunner(detector, "NarrowAreaOnExit")) return;
  SwerveTouchController::I()->ResetClampToInit();
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
