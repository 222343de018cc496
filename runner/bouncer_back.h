#pragma once
// BouncerBack: an obstacle that pushes the runner back, for ever or, when it wears out, a set number of
// times before its object is destroyed.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "runner/i_bounceable.h"

class BouncerBack : public Engine::Component, public IBounceable {
 public:
  bool isDestroyable = false;
  /// Bounces left; 0 means the bouncer does nothing. Only a wearing bouncer counts down.
  int bounceCount = 0;
  /// Destroyed when a wearing bouncer's count runs out.
  Engine::Ref<Engine::GameObject> destroyableObject;

  void PlayerBounceBack() override;

  REFLECTED(BouncerBack);
};
