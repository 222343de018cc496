// The developer panel against the real game: the money balance, the level jump, forced results and the
// frame-rate display on the game manager's object.

#include <gtest/gtest.h>

#include "core/fps_display.h"
#include "core/game_manager.h"
#include "app/game_startup.h"
#include "core/level_manager.h"
#include "devtools/game_test_panel.h"
#include "economy/currency_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/core/flow_fixture.h"

namespace {

using namespace CurrencySystem;
using Engine::GameObject;
using Managers::GameManager;
using Managers::LevelManager;

// Starts the whole game in the test world, adds a developer panel with two input fields, and
// checks what the panel's actions change in the game's managers. A test types into a field, calls
// the panel's handler directly and reads the outcome from the currency, level or game manager, the
// log or the analytics recorder. The managers are reached through I(), so the game has to be
// started before the panel or the helpers are used.
class GameTestPanelContentTest : public Corvale::Testing::FlowTest {
 protected:
  void SetUp() override {
    GameStartupOptions options;
    options.sceneMode = false;
    ASSERT_TRUE(GameStartup::Start(*world, options));
    Frames(4);
    panel = GameObject::Create("TestPanel")->AddComponent<GameTestPanel>();
    panel->moneyInputField = NewField();
    panel->customLevelInputField = NewField();
    // Both fields are assigned by now, so whatever the panel does in its first frame finds them
    // set.
    Frames(1);
  }
  static Engine::InputField* NewField() { return GameObject::Create("Field")->AddComponent<Engine::InputField>(); }
  static CurrencySO* Dollar() {
    return CurrencyManager::I()->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
  }
  static float Balance() { return CurrencyManager::I()->GetAmount(Dollar()); }
  // The balance is set by adding the difference, which may be negative: going from 500 to 120 adds
  // -380.
  static void SetBalance(float amount) { CurrencyManager::I()->IncreaseAmount(Dollar(), amount - Balance()); }

  GameTestPanel* panel = nullptr;
};

TEST_F(GameTestPanelContentTest, TheBalanceBecomesTheTypedAmount) {
  ASSERT_NE(Dollar(), nullptr);
  const struct {
    float before;
    const char* typed;
    float after;
  } cases[] = {{120, "500", 500}, {120, "0", 0}, {40, "12.5", 12.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SetBalance(c.before);
    panel->moneyInputField->SetText(c.typed);
    panel->UpdateMoneyValue();
    EXPECT_FLOAT_EQ(Balance(), c.after);
  }
}

TEST_F(GameTestPanelContentTest, MoneyOrLevelFieldsThatHoldNoNumberWarnByNameAndChangeNothing) {
  SetBalance(120);
  LevelManager* levels = LevelManager::I();
  ASSERT_NE(levels, nullptr);
  const int counterBefore = levels->levelCounter;
  // "12abc" begins with a number, so it catches a parser that stops at the first letter and
  // accepts 12.
  for (const char* typed : {"abc", "", "12abc"}) {
    SCOPED_TRACE(typed);
    // Clearing here makes each text earn its own warnings instead of passing on those of the text
    // before.
    log.Clear();
    panel->moneyInputField->SetText(typed);
    panel->UpdateMoneyValue();
    EXPECT_TRUE(log.Contains("moneyInputField"));
    panel->customLevelInputField->SetText(typed);
    panel->LoadCustomLevel();
    EXPECT_TRUE(log.Contains("customLevelInputField"));
  }
  EXPECT_FLOAT_EQ(Balance(), 120);
  EXPECT_EQ(LevelManager::I()->levelCounter, counterBefore);
  EXPECT_FALSE(LevelManager::I()->startByLevelNumber);
}

TEST_F(GameTestPanelContentTest, LoadCustomLevelPlaysTheTypedLevelAndClearsTheFlag) {
  panel->customLevelInputField->SetText("3");
  panel->LoadCustomLevel();
  Frames(3);
  LevelManager* levels = LevelManager::I();
  ASSERT_NE(levels, nullptr);
  // The typed level counts from 1 and levelCounter from 0, so "3" becomes 2.
  EXPECT_EQ(levels->levelCounter, 2) << "the player sees level 3";
  EXPECT_EQ(levels->GetCurrentLevel(), 2);
  EXPECT_FALSE(levels->startByLevelNumber);
}

TEST_F(GameTestPanelContentTest, TogglingTheFrameRateDisplayTwiceReturnsItAndItsLabel) {
  auto* display = GameManager::I()->GetComponent<FPSDisplay>();
  ASSERT_NE(display, nullptr);
  auto* label = GameObject::Create("CounterLabel")->AddComponent<Engine::Text>();
  // The starting state comes from the game's content, so the test compares against it instead of
  // assuming on or off.
  const bool enabledBefore = display->IsEnabled();
  label->SetText(enabledBefore ? "On" : "Off");
  panel->counterButtonText = label;

  panel->SetFPSCounter();
  EXPECT_NE(display->IsEnabled(), enabledBefore);
  EXPECT_EQ(label->text, display->IsEnabled() ? "On" : "Off");
  panel->SetFPSCounter();
  EXPECT_EQ(display->IsEnabled(), enabledBefore);
  EXPECT_EQ(label->text, enabledBefore ? "On" : "Off");
}

TEST_F(GameTestPanelContentTest, ForcedResultsReachTheGameManager) {
  GameManager::I()->CanPlayEnabled(true);
  panel->LevelFailed();
  Frames(2);
  // Comparing the whole list also proves that the failure was reported exactly once, for level 1.
  EXPECT_EQ(analytics->Levels(Kind::LevelFailed), std::vector<int>{1});
}

}  // namespace
