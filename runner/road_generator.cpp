/*
 * Registers levelEndOffSet on top of what the StraightPartGenerator base reflects.
 */
#include "runner/road_generator.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

REFLECT_TYPE(RoadGenerator) {
  type.Base<StraightPartGenerator>().Field("levelEndOffSet", &RoadGenerator::levelEndOffSet);
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
