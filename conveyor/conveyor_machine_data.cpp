/*
 * Registers the gun list with reflection under the name gunDataList.
 */
#include "conveyor/conveyor_machine_data.h"

namespace Corvale::Conveyor {

REFLECT_TYPE(ConveyorMachineData) { type.Field("gunDataList", &ConveyorMachineData::gunDataList); }

}  // namespace Corvale::Conveyor
