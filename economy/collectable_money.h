#pragma once
// CollectableMoney: a money pickup released by broken obstacles and hexes. Collecting it pays its
// amount (plus the income upgrade's boost) into the Dollar balance, shows the optional effect and
// floating label where it was, and removes it.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "shooting/i_collectable.h"

namespace CorvalePackages::HighScoreLevelEnding {

class CollectableMoney : public Engine::Component, public ICollectable {
 public:
  /// Base amount paid; the level-end road sets it per hex.
  int moneyAmount = 0;
  /// Cloned where the money is collected; optional.
  Engine::Ref<Engine::GameObject> moneyParticle;
  /// The floating label (carries a MoneyFeedback) cloned where the money is collected; optional.
  Engine::Ref<Engine::GameObject> moneyFeedbackPrefab;

  void OnCollected() override;

  REFLECTED(CollectableMoney);

 private:
  /// A pickup lives until the end of the frame it was collected in; it pays only once.
  bool collected = false;
};

}  // namespace CorvalePackages::HighScoreLevelEnding
