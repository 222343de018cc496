#pragma once
// DamageFeedback: a floating damage number that rises and fades, then removes itself.

#include "engine/core/component.h"
#include "engine/render/text_mesh.h"

namespace Corvale::CorvaleShootSystem {

class DamageFeedback : public Engine::Component {
 public:
  /// World-space text of the number.
  Engine::Ref<Engine::TextMesh> popUpText;
  /// Seconds of the rise and of the fade.
  float verticalDuration = 1;

  /// Shows `damageValue` in red, rising 3 units while it fades out.
  void Spawn(float damageValue);

  void Start() override;

  REFLECTED(DamageFeedback);
};

}  // namespace Corvale::CorvaleShootSystem
