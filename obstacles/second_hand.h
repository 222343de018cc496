#pragma once
// SecondHand: an inert shooting stand-in. It marks a muzzle point and answers a shooting call with
// nothing, so that content wired to it stays valid.

#include "engine/core/component.h"
#include "engine/core/transform.h"

class SecondHand : public Engine::Component {
 public:
  Engine::Ref<Engine::Transform> shootPoint;

  void Shooting();

  REFLECTED(SecondHand);
};
