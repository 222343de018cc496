#pragma once
// BouncerBack: an obstacle that pushes the runner back, for ever or, when it wears out, a set number of
// times before its object is destroyed. Its model, when given, squashes under the hit and springs back.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "runner/i_bounceable.h"

class BouncerBack : public Engine::Component, public IBounceable {
 public:
  bool isDestroyable = false;
  /// Bounces left; 0 means the bouncer does nothing. Only a wearing bouncer counts down.
  int bounceCount = 0;
  /// Destroyed when a wearing bouncer's count runs out.
  Engine::Ref<Engine::GameObject> destroyableObject;
  /// The visible bumper: squashed on each bounce and sprung back to its rest scale. Optional.
  Engine::Ref<Engine::Transform> springModel;

  void Awake() override;
  void PlayerBounceBack() override;

  REFLECTED(BouncerBack);

 private:
  void Spring();

  glm::vec3 restScale{1.0f};
};
