/*
 * Turns a trigger contact into a designer-wired event.
 */
#include "runner/narrow_area_detector.h"

#include "engine/physics/collider.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

REFLECT_TYPE(NarrowAreaDetector) {
  type.Field("detectedObject", &NarrowAreaDetector::detectedObject)
      .Field("onTriggerEnter", &NarrowAreaDetector::onTriggerEnter);
}

void NarrowAreaDetector::OnTriggerEnter(Engine::Collider* other) {
  // Stored before Invoke, because NarrowArea's handlers read detectedObject when the event calls
  // them.
  detectedObject = other->GetGameObject();
  onTriggerEnter.Invoke();
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
