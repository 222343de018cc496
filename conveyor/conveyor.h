#pragma once
// Conveyor: the belt beside the road. It carries what is on it along the forward axis of its centre
// line at conveyorSpeed, and scrolls its material's texture to match.

#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

namespace Corvale::Conveyor {

class ConveyorMachine;

class Conveyor : public Core::Singleton<Conveyor> {
 public:
  static inline const std::string MAT_TEXTURE_SPEED_STR = "Vector1_75441671a1b44d65af2b71aca261114d";

  /// World units per second.
  float conveyorSpeed = 10;
  /// Its scroll-speed property (MAT_TEXTURE_SPEED_STR) is written every frame.
  Engine::Ref<Engine::Material> conveyorMat;
  /// What rides the belt now; destroyed entries are skipped.
  std::vector<Engine::Ref<Engine::Transform>> conveyorElements;
  /// The centre line: its forward axis is the travel direction, its x and y where objects land.
  Engine::Ref<Engine::Transform> conveyorCenterRefTr;
  float textureShiftSpeedNormalizer = 5;

  /// Whether the scene has a belt; I() would make one where there is none.
  static bool IsPresent() { return Engine::FindObjectOfType<Conveyor>() != nullptr; }

  void AddElementToConveyor(Engine::Transform* conveyorElement);
  void RemoveElementFromConveyor(Engine::Transform* conveyorElement);
  Engine::Transform* GetConveyorCenterRefTr() const { return conveyorCenterRefTr.Get(); }
  /// The machines among the belt's direct children, found on the first frame.
  const std::vector<Engine::Ref<ConveyorMachine>>& GetConveyorMachineList() const { return conveyorMachineList; }

  void Start() override;
  void Update() override;

  REFLECTED(Conveyor);

 private:
  std::vector<Engine::Ref<ConveyorMachine>> conveyorMachineList;
};

}  // namespace Corvale::Conveyor
