#pragma once
// ExplosiveObj: a breakable model that swaps to its pieces and blows them apart, shrinking them away a
// moment later.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace CorvalePackages::HighScoreLevelEnding {

class ExplosiveObj : public Engine::Component {
 public:
  /// Centre of the explosion; the object's own position when absent.
  Engine::Ref<Engine::Transform> explosionPoint;
  float explosionForce = 10;
  float explosionRadius = 10;
  float upwardsModifier = 10;
  float scaleAnimDelayTime = 2;  ///< seconds before the pieces start to shrink
  float scaleDownDuration = 0.4f;
  float explosivePartMass = 1;
  float explosivePartDrag = 1;
  Engine::Ref<Engine::GameObject> brokenModel;
  Engine::Ref<Engine::GameObject> originalModel;
  std::vector<Engine::Ref<Engine::GameObject>> explosives;

  void Explode();
  /// Where the last explosion was centred.
  glm::vec3 GetExplosionPos() const { return explosionPos; }

  REFLECTED(ExplosiveObj);

 private:
  glm::vec3 explosionPos{0};
};

}  // namespace CorvalePackages::HighScoreLevelEnding
