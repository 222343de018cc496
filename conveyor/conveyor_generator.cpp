/*
 * Adds endObjOffSet to the reflected type, with the straight part generator as its base.
 */
#include "conveyor/conveyor_generator.h"

namespace Corvale::Conveyor {

REFLECT_TYPE(ConveyorGenerator) {
  type.Base<CorvalePackages::StraightRunnerStarterSetup::StraightPartGenerator>().Field(
      "endObjOffSet", &ConveyorGenerator::endObjOffSet);
}

}  // namespace Corvale::Conveyor
