/*
 * Turns UI state changes into the win screen's figures and coin burst. Entering Playing stores the
 * Dollar balance as a baseline; entering Won compares the current balance with it, so money spent
 * in between lowers the result. The texts are written at once, while the coins follow through a
 * delayed call that leaving Won cancels.
 */
#include "ui/win_tally.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/keys.h"
#include "core/save_manager.h"
#include "economy/currency_manager.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "feedback/sfx_manager.h"
#include "level_end/high_score_manager.h"
#include "ui/ui_manager.h"

// FlyCoins is registered because Invoke and CancelInvoke refer to it by string; a rename must
// change all three strings.
REFLECT_TYPE(WinTally) {
  type.Field("moneyEarnedText", &WinTally::moneyEarnedText)
      .Field("scoreText", &WinTally::scoreText)
      .Field("bestText", &WinTally::bestText)
      .Field("coinTemplate", &WinTally::coinTemplate)
      .Field("coinOrigin", &WinTally::coinOrigin)
      .Field("coinTarget", &WinTally::coinTarget)
      .Field("counterPunchTarget", &WinTally::counterPunchTarget)
      .Field("coinCount", &WinTally::coinCount)
      .Field("coinDelaySeconds", &WinTally::coinDelaySeconds)
      .Field("coinFlightSeconds", &WinTally::coinFlightSeconds)
      .Field("coinStaggerSeconds", &WinTally::coinStaggerSeconds)
      .Field("coinSoundIndex", &WinTally::coinSoundIndex)
      .Field("winSoundIndex", &WinTally::winSoundIndex)
      .Method("FlyCoins", &WinTally::FlyCoins);
}

using CorvalePackages::HighScoreLevelEnding::HighScoreManager;
using Managers::UIManager;
using Managers::UIState;

// OnDisable must remove this same object and method pair.
void WinTally::OnEnable() { UIManager::OnStateChange.Add({this, &WinTally::OnUIStateChanged}); }

void WinTally::OnDisable() { UIManager::OnStateChange.Remove({this, &WinTally::OnUIStateChanged}); }

float WinTally::Dollars() {
  using namespace CurrencySystem;
  return CurrencyManager::I()->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
}

// A start of 120 and a balance of 150 give 30; a balance of 100 gives 0, not -20.
float WinTally::GetMoneyEarned() const { return runStarted ? std::max(0.0f, Dollars() - dollarsAtRunStart) : 0.0f; }

void WinTally::OnUIStateChanged() {
  // The state event also comes when the state is set again unchanged; only a change counts here.
  const UIState state = UIManager::I()->State;
  // A repeated Playing would otherwise reset the baseline mid-run, and a repeated Won would queue
  // a second burst.
  if (state == shownState) return;
  shownState = state;
  // Coins still waiting when the player leaves the win screen would land on the next one.
  if (state != UIState::Won) CancelInvoke("FlyCoins");
  if (state == UIState::Playing) {
    dollarsAtRunStart = Dollars();
    runStarted = true;
  } else if (state == UIState::Won) {
    ShowTally();
    if (winSoundIndex >= 0) SFXManager::I()->PlayClipAtPointWithIndex(winSoundIndex);
    Invoke("FlyCoins", coinDelaySeconds);
  }
}

void WinTally::ShowTally() {
  const HighScoreManager* scores = HighScoreManager::I();
  // With no saved high score, best is 0.
  const int best = Corvale::SaveManager::SaveManager::LoadValue<int>(Keys::HIGH_SCORE, 0);
  // Halves round away from zero, so 12.5 is written as +13.
  if (moneyEarnedText) moneyEarnedText->SetText(fmt::format("+{}", static_cast<long>(std::round(GetMoneyEarned()))));
  if (scoreText) scoreText->SetText(fmt::format("{}", scores->ShownScore(scores->GetLastRunScore())));
  if (bestText) bestText->SetText(fmt::format("{}", scores->ShownScore(best)));
}

void WinTally::FlyCoins() {
  // Earnings are read again here, after the delay; without a gain no coin is made.
  if (!coinTemplate || !coinOrigin || !coinTarget || GetMoneyEarned() <= 0) return;
  const glm::vec3 from = coinOrigin->GetWorldCenter();
  const glm::vec3 to = coinTarget->GetWorldCenter();
  constexpr float SPREAD_PIXELS = 90;
  for (int i = 0; i < coinCount; ++i) {
    Engine::GameObject* coin = Engine::Instantiate(*coinTemplate, GetTransform());
    // A ring around the origin, the same every time, so that the coins leave as a burst.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(coinCount, 1));
    // With 8 coins, i = 2 gives a quarter turn, an offset of (0, 90, 0).
    coin->GetTransform()->SetPosition(from + glm::vec3(std::cos(angle), std::sin(angle), 0) * SPREAD_PIXELS);
    Engine::Ref<Engine::GameObject> landed = coin;
    // By default the eighth coin waits 7 * 0.07 = 0.49 seconds and lands at about 1.04.
    Engine::Tweens::Move(coin->GetTransform(), to, coinFlightSeconds)
        .SetDelay(coinStaggerSeconds * static_cast<float>(i))
        .SetEase(Engine::Ease::InQuad)
        .OnComplete([this, landed] {
          if (landed) Engine::Destroy(landed.Get());
          SFXManager::I()->PlayClipAtPointWithIndex(coinSoundIndex);
          if (counterPunchTarget) {
            // Default landings are 0.07 seconds apart but a punch lasts 0.2, so the previous one
            // is ended before the next starts.
            Engine::Tweens::Kill(counterPunchTarget, true);
            Engine::Tweens::PunchScale(counterPunchTarget, glm::vec3(0.18f), 0.2f, {.vibrato = 5, .elasticity = 0.5f});
          }
        });
  }
}
