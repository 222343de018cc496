#pragma once
// MrColorChanger: recolours a gate's meshes, plain and skinned, through each renderer's own material
// copy so that gates sharing a material do not recolour each other.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace CorvalePackages::IncrementalGate {

class MrColorChanger : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::MeshRenderer>> colorChangeMrList;
  std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> colorChangeSmrList;

  void ChangeColor(Engine::Color targetColor);

  REFLECTED(MrColorChanger);
};

}  // namespace CorvalePackages::IncrementalGate
