#pragma once
// WinTally: the win screen's account of the run. It notes the Dollars held when a run starts; when the
// run is won it writes what the run earned, the run's score and the best score, and sends coins flying
// from the win card into the money counter, each landing with the coin sound and a punch of the counter.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/ui_manager.h"

class WinTally : public Engine::Component {
 public:
  Engine::Ref<Engine::Text> moneyEarnedText;
  Engine::Ref<Engine::Text> scoreText;
  Engine::Ref<Engine::Text> bestText;
  /// One flying coin (a UI image); cloned under this object so that it draws above the panels.
  Engine::Ref<Engine::GameObject> coinTemplate;
  /// Where the coins rise from and where they land (the money counter's icon).
  Engine::Ref<Engine::RectTransform> coinOrigin;
  Engine::Ref<Engine::RectTransform> coinTarget;
  /// Punched as each coin lands.
  Engine::Ref<Engine::Transform> counterPunchTarget;
  int coinCount = 8;
  /// After the win card has come in, so that the coins leave from the earned line.
  float coinDelaySeconds = 0.7f;
  float coinFlightSeconds = 0.55f;
  float coinStaggerSeconds = 0.07f;
  /// Sound list index played per landing coin.
  int coinSoundIndex = 2;
  /// Sound list index played as the tally appears; -1 for none.
  int winSoundIndex = 6;

  void OnEnable() override;
  void OnDisable() override;

  /// Dollars earned since the run started (0 before one started).
  float GetMoneyEarned() const;
  /// Sends the coins on their way; called by name coinDelaySeconds after the win.
  void FlyCoins();

  REFLECTED(WinTally);

 private:
  void OnUIStateChanged();
  void ShowTally();
  static float Dollars();

  float dollarsAtRunStart = 0;
  bool runStarted = false;
  Managers::UIState shownState = Managers::UIState::Init;
};
