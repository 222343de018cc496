#pragma once
// Rotator: spins a prop about its own axes, ten times faster per unit than a SawRotator, so that the
// designer's small numbers give a lively turn.

#include <glm/vec3.hpp>

#include "engine/core/component.h"

class Rotator : public Engine::Component {
 public:
  float speed = 0;
  /// Tens of degrees per second per unit of `speed`, per local axis.
  glm::vec3 rotateDir{0.0f};

  void Update() override;

  REFLECTED(Rotator);
};
