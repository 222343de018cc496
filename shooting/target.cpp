/*
 * Adds up the damage a target takes and, from its start on, shows that sum, not the number of
 * hits, on its optional label.
 */
#include "shooting/target.h"

#include <string>

#include "engine/core/log.h"

REFLECT_TYPE(Target) {
  type.Field("hitText", &Target::hitText)
      .Field("hitCount", &Target::hitCount)
      .Field("totalDamage", &Target::totalDamage);
}

void Target::Start() { ShowHits(); }

void Target::TakeDamage(int damage) {
  Engine::Log::Warning("I've been hit by {} damage!", damage);
  ++hitCount;
  totalDamage += damage;
  ShowHits();
}

void Target::ShowHits() {
  if (hitText) hitText->SetText(std::to_string(totalDamage));
}
