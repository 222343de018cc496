#pragma once
// Light: a directional light shining along its transform's forward. The scene uses the first enabled
// light; the ambient colour lives in the renderer's RenderSettings.

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace Engine {

class Light final : public Component {
 public:
  Color color = Color::White();
  float intensity = 1;

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(Light);
};

}  // namespace Engine
