#pragma once
// Target: a practice target for the shots. It reports every hit to the log. The hit and damage tallies
// and the optional label only show what the log already says; nothing in the game reads them.

#include "engine/core/component.h"
#include "engine/render/text_mesh.h"
#include "shooting/i_shootable.h"

class Target : public Engine::Component, public Corvale::CorvaleShootSystem::IShootable {
 public:
  /// Shows the damage taken so far.
  Engine::Ref<Engine::TextMesh> hitText;

  void TakeDamage(int damage) override;
  int GetHitCount() const { return hitCount; }
  int GetTotalDamage() const { return totalDamage; }

  void Start() override;

  REFLECTED(Target);

 private:
  int hitCount = 0;
  int totalDamage = 0;

  void ShowHits();
};
