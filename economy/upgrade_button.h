#pragma once
// UpgradeButton: the buy button of one upgrade line with its price and level labels. When the price is
// out of reach the button is switched off and covered (or swapped for the alternative button).

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/wired_event.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace CorvalePackages::IncrementalUpgrade {

class UpgradeButton : public Engine::Component {
 public:
  /// Its click buys the next level (wired by the upgrade manager).
  Engine::Ref<Engine::Button> upgButton;
  Engine::Ref<Engine::Text> priceText;
  Engine::Ref<Engine::Text> currentLevelCounterText;
  Engine::Ref<Engine::Text> nextLevelCounterText;
  Engine::Ref<Engine::GameObject> upgButtonObj;
  /// The alternative button replaces the buy button while the price is out of reach.
  bool isRewardedImplemented = false;
  Engine::Ref<Engine::GameObject> rewardedUpgButtonObj;
  /// Shown over the buy button while the price is out of reach (without the alternative button).
  Engine::Ref<Engine::GameObject> disableCover;
  Engine::Ref<Engine::Transform> punchScaleTransform;
  Engine::WiredEvent<> onUpgradeFinished;

  void Awake() override;

  /// Shows, hides and switches the parts for whether the shown price is affordable now.
  void LoadButtonState();
  /// Whether the soft currency holds the price the button shows.
  bool CanAffordTheUpgrade() const;
  /// The price on priceText, trimmed; the line's price when the label holds no number.
  int GetShownPrice() const;
  /// After a purchase: the finished event, the new state and the punch.
  void OnClick();

  REFLECTED(UpgradeButton);

 private:
  /// punchScaleTransform's local scale on creation; the punch is sized from it.
  glm::vec3 initScale{1, 1, 1};
  void OnClickAnimation();

  /// Filled by the upgrade manager; used when the label cannot be read.
  int fallbackPrice = 0;
  friend class UpgradeManager;
};

}  // namespace CorvalePackages::IncrementalUpgrade
