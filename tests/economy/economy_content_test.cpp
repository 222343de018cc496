// The shipped economy in the real gameplay content: the money panel on the screens through every UI
// state, the balances it shows from the store, and the shipped money pickup paying into it.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/save_manager.h"
#include "economy/collectable_money.h"
#include "economy/currency_manager.h"
#include "economy/currency_save_manager.h"
#include "economy/money_feedback.h"
#include "engine/content/content.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/storage/key_value_store.h"
#include "shooting/gun_controller.h"
#include "tests/core/flow_fixture.h"
#include "ui/money_panel_view.h"
#include "ui/ui_manager.h"
#include "ui/view_manager.h"

namespace {

using namespace CurrencySystem;
using Corvale::UIViewManager::ViewManager;
using Managers::GameManager;
using Managers::UIManager;
using Managers::UIState;

// Each test runs once per value of the bool parameter, which Start() hands to the game startup as
// sceneMode, so every expectation has to hold for both ways of building the game. Tests call
// Start() themselves instead of leaving it to SetUp(), so that a test can put values in the store
// before the managers load from it.
class EconomyContentTest : public Corvale::Testing::FlowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Start() {
    GameStartupOptions options;
    options.sceneMode = GetParam();
    ASSERT_TRUE(GameStartup::Start(*world, options));
    // The panel is looked up only after a few frames, once the started objects have had time to
    // come up.
    Frames(4);
    panel = ViewManager::I()->GetView<MoneyPanelView>();
    ASSERT_NE(panel, nullptr);
  }
  // Asks for the state in the hierarchy, so a panel that is active itself but sits under an
  // inactive parent counts as hidden.
  bool PanelShown() const { return panel->GetGameObject()->ActiveInHierarchy(); }
  // The lookup takes both sub-kinds; the one that does not belong to the currency's type is passed
  // as Null.
  static CurrencySO* Dollar() {
    return CurrencyManager::I()->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
  }
  static CurrencySO* Gem() {
    return CurrencyManager::I()->GetCurrencySO(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem);
  }

  MoneyPanelView* panel = nullptr;
};

TEST_P(EconomyContentTest, ThePanelStaysShownFromTheStartThroughARunToTheWin) {
  Start();
  EXPECT_EQ(UIManager::I()->State, UIState::Init);
  EXPECT_TRUE(PanelShown());
  // The change is made on the gun controller, not on the UI manager, so the expectations below
  // show that the UI state follows the game by itself.
  GunController::I()->SetState(GunState::Playing);
  Frames(2);
  EXPECT_EQ(UIManager::I()->State, UIState::Playing);
  EXPECT_TRUE(PanelShown());
  GameManager::I()->LevelCompleted();
  Frames(2);
  EXPECT_EQ(UIManager::I()->State, UIState::Won);
  EXPECT_TRUE(PanelShown());
}

TEST_P(EconomyContentTest, EachUIStateShowsThePanelOrLeavesItShown) {
  Start();
  struct Case {
    UIState state;
    bool hiddenBefore;  ///< the states that show it bring a hidden panel back
  };
  // Init and Playing come twice, once with the panel hidden beforehand and once with it shown,
  // while Won and Lost only have to leave a shown panel alone. Each case ends with the panel
  // shown, which is the starting point the next one relies on.
  const Case cases[] = {{UIState::Init, true},  {UIState::Playing, true}, {UIState::Won, false},
                        {UIState::Lost, false}, {UIState::Init, false},   {UIState::Playing, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    if (c.hiddenBefore) {
      ViewManager::I()->Hide(panel);
      // Without this check a Hide() that did nothing would let the case pass without the state
      // having brought anything back.
      ASSERT_FALSE(PanelShown());
    }
    UIManager::I()->SetState(c.state);
    Frames(1);
    EXPECT_TRUE(PanelShown());
  }
}

TEST_P(EconomyContentTest, BothCurrenciesAreRegisteredAndThePanelShowsTheirIconsAndStoredBalances) {
  // Has to come before Start(), because the balance is read from the store while the manager
  // loads. Nothing is stored for Gem, so its text is expected to show 0.
  Corvale::SaveManager::SaveManager::SaveValue<float>("currency_Dollar", 340);
  Start();
  ASSERT_NE(Dollar(), nullptr);
  ASSERT_NE(Gem(), nullptr);
  // The manager loaded through the save manager beside it, not one it had to make.
  EXPECT_EQ(Engine::FindObjectsOfType<CurrencySaveManager>().size(), 1u);
  EXPECT_NE(Dollar()->icon, nullptr);
  EXPECT_NE(Gem()->icon, nullptr);
  EXPECT_EQ(panel->softCurrencyImage->sprite.Get(), Dollar()->icon.Get());
  EXPECT_EQ(panel->hardCurrencyImage->sprite.Get(), Gem()->icon.Get());
  // The prefix is read from the shipped panel, so the wording can change in the content without
  // breaking this test; only the number after it is fixed.
  EXPECT_EQ(panel->softCurrencyText->GetText(), panel->softCurrencyPrefix + "340");
  EXPECT_EQ(panel->hardCurrencyText->GetText(), panel->hardCurrencyPrefix + "0");
  ASSERT_NE(panel->hardCurrencyRow, nullptr);
  EXPECT_FALSE(panel->hardCurrencyRow->ActiveSelf()) << "no level gives gems, so a fresh store shows no gem counter";
  EXPECT_TRUE(panel->softCurrencyText->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(Engine::Content::Current().Problems().empty());
}

TEST_P(EconomyContentTest, TheShippedMoneyPaysIntoDollarAndShowsItsLabel) {
  Start();
  Engine::GameObject* money =
      Engine::Content::Current().Instantiate("templates/economy/collectable_money.template.json");
  ASSERT_NE(money, nullptr);
  // Shots must fly through money: they are removed by any trigger they enter.
  auto* collider = money->GetComponent<Engine::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->IsTrigger());
  EXPECT_FALSE(Engine::Layers::Collide(money->GetLayer(), Engine::Layers::NameToLayer("Projectile")));

  auto* collectable = money->GetComponent<CorvalePackages::HighScoreLevelEnding::CollectableMoney>();
  ASSERT_NE(collectable, nullptr);
  // The payment is measured as a difference, so the test does not depend on the balance the
  // shipped currency starts with.
  const float before = CurrencyManager::I()->GetAmount(Dollar());
  // Copied now because the pickup is removed by the frame that follows its collection, after which
  // the component may not be read.
  const int amount = collectable->moneyAmount;
  // As the player's contact handling will: through the interface on the touched object.
  auto* asCollectable = money->GetComponent<CorvalePackages::HighScoreLevelEnding::ICollectable>();
  ASSERT_EQ(asCollectable, collectable);
  asCollectable->OnCollected();
  Frames(1);
  const float paid = CurrencyManager::I()->GetAmount(Dollar()) - before;
  EXPECT_EQ(paid, static_cast<float>(amount));
  // Guards the equality above: a shipped amount of 0 would satisfy it while paying nothing.
  EXPECT_GT(paid, 0);
  // The fallback of -1 keeps a missing key from passing for a stored balance.
  EXPECT_EQ(Engine::KeyValueStore::Current().GetFloat("currency_Dollar", -1), before + paid);
  EXPECT_EQ(panel->softCurrencyText->GetText(), panel->softCurrencyPrefix + fmt::format("{}", before + paid));
  auto* label = Engine::FindObjectOfType<MoneyFeedback>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->popUpText->GetText(), fmt::format("${}", paid));
}

INSTANTIATE_TEST_SUITE_P(BothModes, EconomyContentTest, ::testing::Values(false, true),
                         [](const auto& testCase) { return testCase.param ? "SceneMode" : "LevelDataMode"; });

}  // namespace
