#include "obstacles/target.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"

REFLECT_TYPE(Target) { type.Field("hitText", &Target::hitText); }

void Target::Start() { ShowHits(); }

void Target::TakeDamage(int damage) {
  Engine::Log::Warning("I've been hit by {} damage!", damage);
  ++hitCount;
  // Held at the int range, so that a run of huge hits shows the largest total instead of wrapping.
  const int64_t total = static_cast<int64_t>(totalDamage) + damage;
  totalDamage =
      static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  ShowHits();
}

void Target::ShowHits() {
  if (hitText) hitText->SetText(std::to_string(totalDamage));
}
