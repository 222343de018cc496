// The win card's tally on the shipped screens: what the run earned, its level-end score and the best
// score, and the coins that then fly into the money counter, each landing with the coin sound; the win
// sound comes with the card.

#include "ui/win_tally.h"

#include <gtest/gtest.h>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/save_manager.h"
#include "economy/currency_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/text.h"
#include "level_end/high_score_manager.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"

namespace {

using CorvalePackages::HighScoreLevelEnding::HighScoreManager;
using Engine::GameObject;
using Managers::GameManager;

class WinTallyTest : public Corvale::Testing::FlowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GameStartup::Start(*world, {}));
    Frames(4);
    tally = Engine::FindObjectOfType<WinTally>();
    ASSERT_NE(tally, nullptr);
  }
  void GiveDollars(float amount) {
    using namespace CurrencySystem;
    auto* currencies = CurrencyManager::I();
    currencies->IncreaseAmount(
        currencies->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null), amount);
  }
  void StartRun() {
    TapOn(*GameObject::Find("StartPanel"));
    Frames(10);
    ASSERT_TRUE(GameManager::I()->CanPlay());
  }
  // As the level end does: the gun stops at the first hex, then the level is completed.
  static void WinLevel() {
    GunController::I()->SetState(GunState::Won);
    GameManager::I()->LevelCompleted();
  }
  static std::string Shown(const Engine::Ref<Engine::Text>& text) { return text ? text->GetText() : "<none>"; }
  static size_t Sounds(const std::string& clipName) {
    size_t plays = 0;
    for (const Engine::AudioRecord& record : Engine::AudioSystem::Current().Records())
      plays += record.clip && record.clip->GetName().find(clipName) != std::string::npos ? 1 : 0;
    return plays;
  }
  static size_t CoinSounds() { return Sounds("coin"); }

  WinTally* tally = nullptr;
};

TEST_F(WinTallyTest, AWonRunShowsItsEarningsScoreAndBestAndItsCoinsLandInTheCounter) {
  GiveDollars(40);  // held before the run: not part of what the run earns
  StartRun();
  GiveDollars(35);
  HighScoreManager::I()->IncreaseBestScoreCounter(120);
  ASSERT_TRUE(HighScoreManager::I()->HighScoreCheck());  // a new best, as the level end does
  const size_t coinsBefore = CoinSounds();
  const size_t winsBefore = Sounds("win");
  WinLevel();
  Frames(2);
  EXPECT_EQ(Sounds("win") - winsBefore, 1u);
  EXPECT_EQ(Shown(tally->moneyEarnedText), "+35");
  EXPECT_EQ(Shown(tally->scoreText), "120");
  EXPECT_EQ(Shown(tally->bestText), "120");

  Frames(150);  // the card comes in, then the coins fly
  EXPECT_EQ(CoinSounds() - coinsBefore, static_cast<size_t>(tally->coinCount));
  EXPECT_EQ(Sounds("win") - winsBefore, 1u) << "once, not with every coin";
  EXPECT_EQ(tally->GetTransform()->Find("FlyingCoin"), nullptr) << "landed coins are gone";
}

TEST_F(WinTallyTest, ARunBelowTheBestShowsBothAndARunThatEarnedNothingSendsNoCoins) {
  Corvale::SaveManager::SaveManager::SaveValue<int>(Keys::HIGH_SCORE, 300);
  StartRun();
  HighScoreManager::I()->IncreaseBestScoreCounter(80);
  EXPECT_FALSE(HighScoreManager::I()->HighScoreCheck());
  const size_t coinsBefore = CoinSounds();
  WinLevel();
  Frames(150);
  EXPECT_EQ(Shown(tally->moneyEarnedText), "+0");
  EXPECT_EQ(Shown(tally->scoreText), "80");
  EXPECT_EQ(Shown(tally->bestText), "300");
  EXPECT_EQ(CoinSounds(), coinsBefore);
}

}  // namespace
