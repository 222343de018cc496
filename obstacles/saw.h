#pragma once
// Saw: a spinning blade on the road. Each time the runner enters its trigger it pushes the runner back,
// and after its bumps are used up the whole saw fixture (the blade's parent) is removed.

#include "engine/core/component.h"

class Saw : public Engine::Component {
 public:
  /// Bumps the saw takes; it goes at the bump that leaves 0 or less, so 0.5 (or 0) lasts one bump.
  float hitCount = 0;

  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(Saw);
};
