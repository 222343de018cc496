#pragma once
// MoneyFeedback: the "$" label cloned where money was collected. It rises, fades out after half its
// rise and removes itself: it lives 1.5 x verticalDuration seconds.

#include "engine/core/component.h"
#include "engine/render/text_mesh.h"

class MoneyFeedback : public Engine::Component {
 public:
  Engine::Ref<Engine::TextMesh> popUpText;
  /// World units the label rises.
  float verticalTarget = 2;
  /// Seconds of the rise, and of the fade.
  float verticalDuration = 1;

  void Start() override;

  /// Shows "$" and `moneyValue` and starts the rise and fade; called on a fresh clone.
  void Spawn(float moneyValue);
  void PopUpAnim();

  REFLECTED(MoneyFeedback);
};
