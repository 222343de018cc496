#pragma once
// NarrowArea: a narrow stretch of road. Its entry detector puts the swerve limits on the stretch's own
// transforms and its exit detector gives the road's limits back; each detector fires once, for the runner.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class NarrowAreaDetector;

class NarrowArea : public Engine::Component {
 public:
  /// Left and right limits of the swerve inside the stretch.
  Engine::Ref<Engine::Transform> minClampTr;
  Engine::Ref<Engine::Transform> maxClampTr;

  void NarrowAreaOnEnter(NarrowAreaDetector* detector);
  void NarrowAreaOnExit(NarrowAreaDetector* detector);

  REFLECTED(NarrowArea);

 private:
  /// True when the runner set the detector off; the detector is then switched off for good.
  bool SpendOnRunner(NarrowAreaDetector* detector, const char* operation) const;
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
