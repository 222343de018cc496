/*
 * Moves whatever is registered on the belt and drives the belt material's scroll from the same
 * speed. Riders come and go through AddElementToConveyor and RemoveElementFromConveyor, which edit
 * the list that Update walks each frame. Start gathers the machines from the direct children, so
 * the machine list is empty until then.
 */
#include "conveyor/conveyor.h"

#include <algorithm>
#include <array>

#include "conveyor/conveyor_machine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Corvale::Conveyor {

REFLECT_TYPE(Conveyor) {
  type.Field("conveyorSpeed", &Conveyor::conveyorSpeed)
      .Field("conveyorMat", &Conveyor::conveyorMat)
      .Field("conveyorElements", &Conveyor::conveyorElements)
      .Field("conveyorCenterRefTr", &Conveyor::conveyorCenterRefTr)
      .Field("textureShiftSpeedNormalizer", &Conveyor::textureShiftSpeedNormalizer);
}

void Conveyor::Start() {
  if (!conveyorCenterRefTr)
    Engine::Log::Warning("Conveyor '{}': no conveyorCenterRefTr is set; the belt has no direction and carries nothing",
                         GetGameObject()->GetName());
  conveyorMachineList.clear();
  for (Engine::Transform* child : GetTransform()->Children())
    if (auto* machine = child->GetGameObject()->GetComponent<ConveyorMachine>())
      conveyorMachineList.emplace_back(machine);
}

void Conveyor::AddElementToConveyor(Engine::Transform* conveyorElement) {
  const Engine::Ref<Engine::Transform> element(conveyorElement);
  // A second add of the same transform is ignored; a duplicate entry would be moved twice per
  // frame.
  if (std::find(conveyorElements.begin(), conveyorElements.end(), element) == conveyorElements.end())
    conveyorElements.push_back(element);
}

void Conveyor::RemoveElementFromConveyor(Engine::Transform* conveyorElement) {
  const auto found =
      std::find(conveyorElements.begin(), conveyorElements.end(), Engine::Ref<Engine::Transform>(conveyorElement));
  // Removing something that is not on the belt does nothing, so callers need not check first.
  if (found != conveyorElements.end()) conveyorElements.erase(found);
}

void Conveyor::Update() {
  if (!conveyorElements.empty() && conveyorCenterRefTr) {
    // One step serves the whole belt: at speed 10, a 0.02 s frame moves each rider 0.2 units.
    const glm::vec3 step = conveyorCenterRefTr->GetForward() * (conveyorSpeed * Engine::Time::DeltaTime());
    for (const auto& element : conveyorElements)
      if (element) element->SetPosition(element->GetPosition() + step);
  }
  if (conveyorMat) {
    // With the default speed 10 and normalizer 5 this is -50. It is a rate, not an offset, so no
    // delta time goes in.
    const std::array<float, 1> scroll{-(conveyorSpeed * textureShiftSpeedNormalizer)};
    conveyorMat->SetFloatArray(MAT_TEXTURE_SPEED_STR, scroll);
  }
}

}  // namespace Corvale::Conveyor
