#pragma once
// RoadGenerator: lays the level's road of identical parts and moves the level-end object (the finish)
// levelEndOffSet past the last part.

#include "runner/straight_part_generator.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class RoadGenerator : public StraightPartGenerator {
 public:
  float levelEndOffSet = 37.5f;

  REFLECTED(RoadGenerator);

 protected:
  float GetEndObjOffset() const override { return levelEndOffSet; }
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
