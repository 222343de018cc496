#pragma once
// ConveyorMachineData: the guns a conveyor machine is designed for. Content only; no behaviour reads it.

#include <vector>

#include "engine/core/asset.h"
#include "shooting/gun_data.h"

namespace Corvale::Conveyor {

class ConveyorMachineData : public Engine::Asset {
 public:
  std::vector<Engine::Ref<GunData>> gunDataList;

  REFLECTED(ConveyorMachineData);
};

}  // namespace Corvale::Conveyor
