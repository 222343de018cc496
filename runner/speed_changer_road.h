#pragma once
// SpeedChangerRoad: a road piece whose trigger sets the runner's speed to the base speed plus its amount
// while the runner is inside. The piece turns about when it slows the runner, so its arrows point back.

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class SpeedChangerRoad : public Engine::Component {
 public:
  /// Added to the base speed while the runner is inside; negative slows it down.
  int addSpeedAmount = 0;

  /// World Euler angles of the piece when it speeds up (or leaves the speed alone) and when it slows down.
  static inline const glm::vec3 speedUpRot{0.0f, 0.0f, 0.0f};
  static inline const glm::vec3 speedDownRot{0.0f, 180.0f, 0.0f};

  /// Faces the piece by the sign of its amount.
  void SetRoad();

  void Awake() override;
  void OnTriggerStay(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;

  REFLECTED(SpeedChangerRoad);
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
