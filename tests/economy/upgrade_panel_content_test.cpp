// The shipped upgrade shop on the start screen, driven by taps through the event system: a tap on a
// card buys its line and does not start the run, although the start panel's tap target covers the
// whole screen; a card out of reach takes the tap and does nothing. A purchase rings and buzzes.

#include <gtest/gtest.h>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/save_manager.h"
#include "economy/currency_manager.h"
#include "economy/upgrade_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/services/haptics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "shooting/gun_controller.h"
#include "shooting/shooting_manager.h"
#include "tests/core/flow_fixture.h"
#include "ui/incremental_views.h"
#include "ui/panel_views.h"
#include "ui/ui_manager.h"
#include "ui/view_manager.h"

namespace {

using namespace CurrencySystem;
using Corvale::SaveManager::SaveManager;
using CorvalePackages::IncrementalUpgrade::IncrementalStartView;
using CorvalePackages::IncrementalUpgrade::UpgradeManager;
using Managers::GameManager;
using Managers::UIManager;
using Managers::UIState;

// Each test runs on its own freshly started game, set up through the real start-up path, and reads
// the results through the game's singletons, the saved values and the recorders.
class UpgradePanelContentTest : public Corvale::Testing::FlowTest {
 protected:
  void SetUp() override {
    GameStartupOptions options;
    options.sceneMode = false;
    // Installed before the start-up, so that whatever the game buzzes from its first frame on
    // lands in the recorder.
    Engine::SetHapticsService(haptics);
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use managers
    // of a game that did not start.
    ASSERT_TRUE(GameStartup::Start(*world, options));
    Frames(4);
  }
  /// The balance becomes `amount`; the cards are refreshed as a level load refreshes them.
  void HaveDollars(float amount) {
    CurrencyManager* currencies = CurrencyManager::I();
    CurrencySO* soft = currencies->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
    // IncreaseAmount takes a step, not a target, so the present balance is subtracted first; going
    // from 1000 to 10 passes -990.
    currencies->IncreaseAmount(soft, amount - currencies->GetAmount(soft));
    // Must follow the change of balance, so that the cards are refreshed against the new amount;
    // the out-of-reach test reads their covers straight afterwards.
    UpgradeManager::I()->LoadAllUpgrades();
  }
  static float Dollars() {
    return CurrencyManager::I()->GetAmount(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null);
  }
  // The ID must name an existing upgrade line, since the result of the lookup is dereferenced
  // directly.
  static const Engine::GameObject& CardOf(const std::string& upgradeID) {
    return *UpgradeManager::I()->GetUpgradeButtonByID(upgradeID)->upgButtonObj;
  }
  // Counts the recorded plays whose clip name contains "upgrade", in lower case. It is a running
  // count, so a test of one purchase compares the values before and after its tap.
  static size_t UpgradeSounds() {
    size_t plays = 0;
    for (const Engine::AudioRecord& record : Engine::AudioSystem::Current().Records())
      plays += record.clip && record.clip->GetName().find("upgrade") != std::string::npos ? 1 : 0;
    return plays;
  }
  // Checks the game manager, the gun and the UI separately, since a tap that leaks through to the
  // start panel could move one of them without the others. The checks are not fatal, so a failure
  // shows all three.
  static void ExpectNotStarted() {
    EXPECT_FALSE(GameManager::I()->CanPlay());
    EXPECT_EQ(GunController::I()->currentState, GunState::Idle);
    EXPECT_EQ(UIManager::I()->State, UIState::Init);
  }

  // Shared with the engine, which gets the same recorder in SetUp, so the test can read back what
  // was played.
  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
};

TEST_F(UpgradePanelContentTest, ATapOnACardBuysItsLineAndTheRunStartsWithTheBoostOnlyOnTheStartTap) {
  // The counter is one behind the level reported to analytics: 4 here gives level 5 in the event
  // below.
  Managers::LevelManager::I()->levelCounter = 4;
  HaveDollars(1000);
  TapOn(CardOf("FIRE RATE"));

  // The first level costs 50, taken from the 1000 set above.
  EXPECT_EQ(Dollars(), 950);
  // The fallback of -1 tells a line that was not saved from one saved at level 0.
  EXPECT_EQ(SaveManager::LoadValue<int>("FIRE RATE", -1), 1);
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(analytics->events.empty());
  EXPECT_EQ(analytics->events.back().name, "FIRE RATE_upgrade");
  EXPECT_EQ(analytics->events.back().level, 5);
  ExpectNotStarted();

  TapOn(*Corvale::UIViewManager::ViewManager::I()->GetView<StartPanelView>()->GetGameObject());
  ASSERT_TRUE(GameManager::I()->CanPlay());
  EXPECT_FLOAT_EQ(ShootingManager::I()->GetFireRate(), 1.0f + 0.1f) << "the shipped start fire rate plus one level";
  EXPECT_FALSE(Corvale::UIViewManager::ViewManager::I()->GetView<IncrementalStartView>()->GetGameObject()->ActiveSelf())
      << "the shop is hidden during the run";
}

TEST_F(UpgradePanelContentTest, PowerBoughtOnTheStartScreenReachesTheWaitingGunAndItsRun) {
  // Taken before the purchase and read after it, so the new power has to reach this very gun, not
  // one built later.
  Gun* gun = GunController::I()->GetCurrentGun();
  ASSERT_NE(gun, nullptr);
  const int before = gun->GetTotalPower();
  HaveDollars(1000);
  TapOn(CardOf("POWER"));
  // Fatal, so that a purchase that did not go through is not mistaken for a gun that missed its
  // update.
  ASSERT_EQ(SaveManager::LoadValue<int>("POWER", -1), 1);
  EXPECT_EQ(gun->GetTotalPower(), before + 1) << "one more on the single barrel while the gun waits";

  TapOn(*Corvale::UIViewManager::ViewManager::I()->GetView<StartPanelView>()->GetGameObject());
  ASSERT_EQ(GunController::I()->currentState, GunState::Playing);
  EXPECT_EQ(gun->GetTotalPower(), before + 1) << "the run fires with the power just bought";
}

// Three purchases of one line turn the single barrel into 1x2, 2x2 and then 2x3, so width and
// height grow in turn.
TEST_F(UpgradePanelContentTest, CapacityWidensTheWaitingGunThenDeepensItAndTheNextSetUpKeepsTheShape) {
  Gun* gun = GunController::I()->GetCurrentGun();
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(gun->GetRowCount(), 1);
  ASSERT_EQ(gun->GetColumnCount(), 1);
  HaveDollars(10000);
  struct Case {
    int rows;
    int columns;
  };
  for (const Case c : {Case{1, 2}, Case{2, 2}, Case{2, 3}}) {
    // Read again before each tap, as only a drop in the balance is checked and not the exact
    // price.
    const float before = Dollars();
    TapOn(CardOf("CAPACITY"));
    EXPECT_LT(Dollars(), before) << "the card is paid for";
    EXPECT_EQ(gun->GetRowCount(), c.rows);
    EXPECT_EQ(gun->GetColumnCount(), c.columns);
    ExpectNotStarted();
  }
  // The three purchases split into two widenings and one deepening. Added to the 1x1 start they
  // give 1 + 2 = 3 columns and 1 + 1 = 2 rows.
  EXPECT_EQ(SaveManager::LoadValue<int>("CAPACITY", -1), 3);
  EXPECT_EQ(SaveManager::LoadValue<int>(GunController::WIDTH_CAPACITY_KEY, -1), 2);
  EXPECT_EQ(SaveManager::LoadValue<int>(GunController::HEIGHT_CAPACITY_KEY, -1), 1);

  // The next level's set-up builds the gun afresh from the stored capacity.
  GunController::I()->SetState(GunState::Idle);
  // Fetched again because the set-up builds the gun anew; the pointer from before may no longer be
  // the current gun.
  Gun* next = GunController::I()->GetCurrentGun();
  EXPECT_EQ(next->GetRowCount(), 2);
  EXPECT_EQ(next->GetColumnCount(), 3);
  // 2 rows of 3 columns make 6 barrels, so the total must be six times the first barrel's damage.
  EXPECT_EQ(next->GetTotalPower(), 6 * next->GetBarrelDamageList().front()) << "every barrel at the base power";
}

TEST_F(UpgradePanelContentTest, EveryCardsPurchaseRingsAndBuzzesOnceAndStillDoesItsOwnWork) {
  for (const std::string id : {"FIRE RATE", "POWER", "INCOME", "CAPACITY"}) {
    SCOPED_TRACE(id);
    Frames(15);  // past the haptics' permission period, so that each purchase may buzz
    // The purchases add up within one game, so the balance is put back for each card and an
    // earlier price cannot put a later card out of reach.
    HaveDollars(1000);
    const size_t sounds = UpgradeSounds();
    const size_t buzzes = haptics->OneShots().size();
    TapOn(CardOf(id));
    EXPECT_EQ(SaveManager::LoadValue<int>(id, -1), 1);
    EXPECT_EQ(UpgradeSounds(), sounds + 1);
    // Fatal, because the next line reads the last buzz.
    ASSERT_EQ(haptics->OneShots().size(), buzzes + 1);
    EXPECT_EQ(haptics->OneShots().back(), Engine::HapticType::MediumImpact);
  }
  EXPECT_EQ(SaveManager::LoadValue<int>(GunController::WIDTH_CAPACITY_KEY, 0), 1) << "the capacity card still widens";
}

TEST_F(UpgradePanelContentTest, ATapOnACardOutOfReachBuysNothingAndDoesNotStart) {
  // 10 is below the 50 that the first fire rate level costs, and the covers checked below show
  // that the other three cards are out of reach too.
  HaveDollars(10);
  for (const std::string id : {"FIRE RATE", "POWER", "INCOME", "CAPACITY"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(UpgradeManager::I()->GetUpgradeButtonByID(id)->disableCover->ActiveSelf());
    TapOn(CardOf(id));
    EXPECT_EQ(Dollars(), 10);
    // With -1 as the fallback, getting -1 back means that no level was stored for this line.
    EXPECT_EQ(SaveManager::LoadValue<int>(id, -1), -1);
    ExpectNotStarted();
  }
  // Checked after the loop, so one ring or buzz from any of the four cards would show.
  EXPECT_EQ(UpgradeSounds(), 0u);
  EXPECT_TRUE(haptics->OneShots().empty());
}

}  // namespace
