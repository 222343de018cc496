#pragma once
// SawRotator: spins a saw blade about its own axes at `rotateDir` x `speed` degrees per second.

#include <glm/vec3.hpp>

#include "engine/core/component.h"

class SawRotator : public Engine::Component {
 public:
  float speed = 0;
  /// Degrees per second per unit of `speed`, per local axis.
  glm::vec3 rotateDir{0.0f};

  void Update() override;

  REFLECTED(SawRotator);
};
