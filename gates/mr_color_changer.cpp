#include "gates/mr_color_changer.h"

#include "engine/render/material.h"

namespace CorvalePackages::IncrementalGate {

REFLECT_TYPE(MrColorChanger) {
  type.Field("colorChangeMrList", &MrColorChanger::colorChangeMrList)
      .Field("colorChangeSmrList", &MrColorChanger::colorChangeSmrList);
}

void MrColorChanger::ChangeColor(Engine::Color targetColor) {
  // The game has no editor mode, so the own-material branch is the only one that applies.
  for (const auto& renderer : colorChangeMrList) {
    if (auto* material = renderer ? renderer->GetMaterial() : nullptr) material->SetColor(targetColor);
  }
  for (const auto& renderer : colorChangeSmrList) {
    if (auto* material = renderer ? renderer->GetMaterial() : nullptr) material->SetColor(targetColor);
  }
}

}  // namespace CorvalePackages::IncrementalGate
