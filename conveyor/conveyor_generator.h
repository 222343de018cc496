#pragma once
// ConveyorGenerator: lays the conveyor belt out of identical parts by the road's rule and puts its end
// object endObjOffSet past the last part. Like the road's, it expects to stand at the world origin
// unrotated: its start point's local x is where the belt runs beside the road.

#include "runner/straight_part_generator.h"

namespace Corvale::Conveyor {

class ConveyorGenerator : public CorvalePackages::StraightRunnerStarterSetup::StraightPartGenerator {
 public:
  float endObjOffSet = 37.5f;

  REFLECTED(ConveyorGenerator);

 protected:
  float GetEndObjOffset() const override { return endObjOffSet; }
};

}  // namespace Corvale::Conveyor
