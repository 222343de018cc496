// Upgrade lines bought with Dollars: prices and boosts from the table and past it, the levels in the
// store, the buttons following the balance, the lookups by ID and position, and the boosts reaching
// the rest of the game through UpgradeBoost.

#include <gtest/gtest.h>

#include "core/save_manager.h"
#include "shooting/upgrade_boost.h"
#include "tests/economy/upgrade_fixture.h"

namespace {

using namespace Economy::Testing;
using Corvale::SaveManager::SaveManager;

/// Whether the card says "out of reach": covered, and its button takes no press.
bool LooksOff(const UpgradeButton& button) {
  // Both signs are required: a cover over a button that can still be pressed does not count as
  // off.
  return button.disableCover->ActiveSelf() && !button.upgButton->IsInteractable();
}

TEST_F(UpgradeTest, AFreshStoreShowsTheFirstLevelAndItsPrice) {
  UpgradeManager* upgrades = MakeUpgrades({{"FIRE RATE", FloatTable()}});
  const IncrementalUpgrade& line = upgrades->incrementalUpgrades[0];
  // The index counts bought levels from 0 while the card counts from 1, so index 0 reads as level
  // 1 with 2 as the next.
  EXPECT_EQ(line.currentUpgLevelIndex, 0);
  EXPECT_EQ(line.currentUpgBoost, 0);
  EXPECT_EQ(line.upgradeButton->priceText->GetText(), "100");
  EXPECT_EQ(line.upgradeButton->currentLevelCounterText->GetText(), "1");
  EXPECT_EQ(line.upgradeButton->nextLevelCounterText->GetText(), "2");
  EXPECT_FALSE(LooksOff(*line.upgradeButton)) << "100 Dollars buy a level of 100";
}

TEST_F(UpgradeTest, BuyingTakesTheMoneySavesTheLevelAndRaisesTheBoostThatShootingReads) {
  UpgradeManager* upgrades = MakeUpgrades({{"FIRE RATE", FloatTable()}, {"POWER", IntTable()}});
  const IncrementalUpgrade& line = upgrades->incrementalUpgrades[0];
  // Press() goes through the button, unlike the fixture's Click(), so this also shows that the
  // button accepts a press when the balance equals the price.
  line.upgradeButton->upgButton->Press();

  EXPECT_EQ(Dollars(), 0) << "exactly the price in hand is enough";
  EXPECT_EQ(StoredAmount("dollars"), 0);
  // The store holds the number of bought levels, 1 here, while the card shows 2. The fallback of
  // -1 would give away a missing key.
  EXPECT_EQ(SaveManager::LoadValue<int>("FIRE RATE", -1), 1);
  EXPECT_FLOAT_EQ(UpgradeBoost::Get(UpgradeBoost::FIRE_RATE), 0.5f);
  EXPECT_EQ(UpgradeBoost::Get(UpgradeBoost::POWER), 0) << "the other line is untouched";
  EXPECT_EQ(line.upgradeButton->priceText->GetText(), "200");
  EXPECT_EQ(line.upgradeButton->currentLevelCounterText->GetText(), "2");
  EXPECT_EQ(line.upgradeButton->nextLevelCounterText->GetText(), "3");
  // The purchase spent everything, so every card re-checks and goes off.
  EXPECT_TRUE(LooksOff(*line.upgradeButton));
  // The second line was not bought, but its first level costs 10 and the balance is now 0, so a
  // purchase on one card has to reach the others.
  EXPECT_TRUE(LooksOff(*upgrades->incrementalUpgrades[1].upgradeButton));
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "FIRE RATE_upgrade");
  EXPECT_EQ(analytics->events[0].level, 1) << "no level manager: level counter 0";
}

TEST_F(UpgradeTest, AClickThatCannotBePaidChangesNothing) {
  UpgradeManager* upgrades = MakeUpgrades({{"FIRE RATE", FloatTable()}});
  SetDollars(99);
  // The balance was changed outside the upgrade lines; loading checks each card against it again,
  // and 99 is one short of the price.
  upgrades->LoadAllUpgrades();
  const IncrementalUpgrade& line = upgrades->incrementalUpgrades[0];
  EXPECT_TRUE(LooksOff(*line.upgradeButton));

  // Click() raises the event even on a button that is off, so the refusal has to come from the
  // purchase code and not from the disabled button.
  Click(*line.upgradeButton);
  EXPECT_EQ(Dollars(), 99);
  EXPECT_EQ(line.currentUpgLevelIndex, 0);
  // Neither loading a line nor a refused purchase may write a level, so the key must not exist at
  // all, not even with a 0.
  EXPECT_FALSE(Engine::KeyValueStore::Current().HasKey("FIRE RATE"));
  EXPECT_TRUE(analytics->events.empty());

  SetDollars(100);
  upgrades->LoadAllUpgrades();
  EXPECT_FALSE(LooksOff(*line.upgradeButton)) << "the button comes back once the price is in hand";
}

TEST_F(UpgradeTest, PastTheTableEveryLevelCostsTheSameAndAddsTheAfterTableStep) {
  struct Case {
    const char* name;
    bool integer;
    int purchases;
    std::vector<int> pricesPaid;
    float boost;
  };
  // The float line pays its two table prices and then 250 twice, for a boost of 0.5 + 0.5 + 2 + 2
  // = 5. The integer line has three table entries, so five purchases give 1 + 1 + 1 + 2 + 2 = 7.
  const std::vector<Case> cases = {
      {"float", false, 4, {100, 200, 250, 250}, 5.0f},
      {"integer", true, 5, {10, 20, 30, 250, 250}, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::KeyValueStore::Current().DeleteAll();
    UpgradeManager* upgrades = MakeUpgrades({{c.name, c.integer ? IntTable() : FloatTable()}});
    IncrementalUpgrade& line = upgrades->incrementalUpgrades.back();
    std::vector<int> paid;
    for (int purchase = 0; purchase < c.purchases; ++purchase) {
      // Filled up before each purchase so that money never limits it, and the price paid is simply
      // what is missing from 1000 afterwards.
      SetDollars(1000);
      Click(*line.upgradeButton);
      paid.push_back(1000 - static_cast<int>(Dollars()));
    }
    EXPECT_EQ(paid, c.pricesPaid);
    EXPECT_FLOAT_EQ(line.currentUpgBoost, c.boost);
    // The level shown to the player is one above the number bought, so four purchases end at level
    // 5.
    EXPECT_EQ(line.GetCurrentUpgLevel(), c.purchases + 1);
  }
}

TEST_F(UpgradeTest, ALineHasNoTopLevel) {
  // Stored before the manager is made, so that its first load finds it. Two of the 1000 levels
  // come from the table and the other 998 add 2 each, giving 1 + 1996 = 1997.
  SaveManager::SaveValue<int>("FIRE RATE", 1000);
  UpgradeManager* upgrades = MakeUpgrades({{"FIRE RATE", FloatTable()}});
  IncrementalUpgrade& line = upgrades->incrementalUpgrades[0];
  EXPECT_EQ(line.upgradeButton->priceText->GetText(), "250");
  EXPECT_FLOAT_EQ(line.currentUpgBoost, 0.5f + 0.5f + 998 * 2.0f);
  EXPECT_EQ(line.upgradeButton->currentLevelCounterText->GetText(), "1001");

  SetDollars(250);
  Click(*line.upgradeButton);
  EXPECT_EQ(SaveManager::LoadValue<int>("FIRE RATE", -1), 1001);
  EXPECT_EQ(Dollars(), 0);
}

TEST_F(UpgradeTest, TheBoostIsRecomputedFromTheStoredLevelsOnEveryLoad) {
  // Two bought levels give 1 + 1 = 2, and the price shown is that of the third table entry.
  SaveManager::SaveValue<int>("POWER", 2);
  UpgradeManager* upgrades = MakeUpgrades({{"FIRE RATE", FloatTable()}, {"POWER", IntTable()}});
  IncrementalUpgrade& power = upgrades->incrementalUpgrades[1];
  EXPECT_EQ(power.currentUpgLevelIndex, 2);
  EXPECT_FLOAT_EQ(power.currentUpgBoost, 2.0f);
  EXPECT_EQ(power.upgradeButton->priceText->GetText(), "30");

  // What the lines hold in memory does not count: the store does.
  power.currentUpgLevelIndex = 0;
  // A wrong boost is planted so that a load which added to the old value would end at 42 instead
  // of 2.
  power.currentUpgBoost = 40;
  SaveManager::SaveValue<int>("FIRE RATE", 3);
  upgrades->LoadAllUpgrades();
  EXPECT_EQ(power.currentUpgLevelIndex, 2);
  EXPECT_FLOAT_EQ(power.currentUpgBoost, 2.0f);
  // Three levels on a table of two: 0.5 + 0.5 from the table and 2 from the step after it. The
  // card is then at level 4, with 5 as the next.
  EXPECT_FLOAT_EQ(upgrades->incrementalUpgrades[0].currentUpgBoost, 3.0f);
  EXPECT_EQ(upgrades->incrementalUpgrades[0].upgradeButton->nextLevelCounterText->GetText(), "5");
}

TEST_F(UpgradeTest, LookupsTakeTheLastMatchAndRoundHalvesToEven) {
  // POWER is listed at positions 0 and 2, so that the lookups have two lines to choose between.
  UpgradeManager* upgrades = MakeUpgrades({{"POWER", IntTable()}, {"INCOME", IntTable()}, {"POWER", FloatTable()}});
  struct Case {
    float boost;
    int asInteger;
  };
  // 2.5 going to 2 and 3.5 to 4 tells rounding to even from rounding halves up, which would give 3
  // for the first, and from cutting off the fraction, which would give 3 for the second.
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.4f, 2}, Case{-0.5f, 0}}) {
    SCOPED_TRACE(c.boost);
    // Only the last POWER line gets the boost; the first stays at 0, so a lookup that stopped at
    // the first match would fail.
    upgrades->incrementalUpgrades[2].currentUpgBoost = c.boost;
    EXPECT_FLOAT_EQ(upgrades->GetUpgBoostAsFloatByUpgID("POWER"), c.boost);
    EXPECT_EQ(upgrades->GetUpgBoostAsIntegerByUpgID("POWER"), c.asInteger);
    EXPECT_EQ(upgrades->GetUpgBoostAsIntegerByUpgIndex(2), c.asInteger);
  }
  EXPECT_EQ(upgrades->GetIncrementalUpgradeByID("POWER"), &upgrades->incrementalUpgrades[2]);
  EXPECT_EQ(upgrades->GetUpgradeButtonByID("POWER"), upgrades->incrementalUpgrades[2].upgradeButton.Get());
  // A line with nothing bought answers 0, which is a normal boost and is not reported; -1 is the
  // answer for a missing one.
  EXPECT_EQ(upgrades->GetUpgBoostAsFloatByUpgIndex(1), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(UpgradeTest, MissingLinesAndPositionsAreReportedAndGiveNoBoost) {
  UpgradeManager* upgrades = MakeUpgrades({{"POWER", IntTable()}});
  EXPECT_EQ(upgrades->GetIncrementalUpgradeByID("power"), nullptr) << "IDs compare exactly";
  EXPECT_TRUE(log.Contains("There is no upgrade with this incremental upgrade ID: 'power' !"));
  EXPECT_EQ(upgrades->GetUpgradeButtonByID("RANGE"), nullptr);
  EXPECT_TRUE(log.Contains("There is no upgrade button with this incremental upgrade ID: 'RANGE' !"));
  EXPECT_EQ(upgrades->GetUpgBoostAsFloatByUpgID("RANGE"), -1);
  EXPECT_EQ(upgrades->GetUpgBoostAsIntegerByUpgID("RANGE"), -1);
  EXPECT_TRUE(log.Contains("There is no boost value with this incremental upgrade ID: 'RANGE' !"));
  EXPECT_EQ(upgrades->GetUpgBoostAsFloatByUpgIndex(1), -1);
  EXPECT_EQ(upgrades->GetUpgBoostAsIntegerByUpgIndex(7), -1);
  EXPECT_TRUE(log.Contains("There is no boost value with this incremental upgrade Index: '7' !"));

  // Cleared so that the messages expected below can only come from the calls that follow.
  log.Clear();
  upgrades->incrementalUpgrades[0].currentUpgBoost = -1;
  EXPECT_EQ(upgrades->GetUpgBoostAsFloatByUpgID("POWER"), -1);
  EXPECT_TRUE(log.Contains("There is no boost value with this incremental upgrade ID: 'POWER' !"))
      << "a boost of exactly -1 reads as missing";

  log.Clear();
  // The lookup behind it reports the missing line, but the game receives 0 and not the -1 marker,
  // which would otherwise act as a negative boost.
  EXPECT_EQ(UpgradeBoost::Get(UpgradeBoost::FIRE_RATE), 0);
  EXPECT_TRUE(log.Contains("There is no upgrade with this incremental upgrade ID: 'FIRE RATE' !"));
}

TEST_F(UpgradeTest, WithoutAnUpgradeManagerEveryBoostIsZeroAndNothingIsMade) {
  for (const std::string& id : {UpgradeBoost::FIRE_RATE, UpgradeBoost::POWER, UpgradeBoost::INCOME})
    EXPECT_EQ(UpgradeBoost::Get(id), 0) << id;
  // Asking for a boost must not create a manager as a side effect. No warning is expected either,
  // unlike the case where a manager exists but lacks the line.
  EXPECT_EQ(Engine::FindObjectOfType<UpgradeManager>(true), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(UpgradeTest, TheLabelsPriceIsWhatIsPaid) {
  UpgradeManager* upgrades = MakeUpgrades({{"FIRE RATE", FloatTable()}});
  const IncrementalUpgrade& line = upgrades->incrementalUpgrades[0];
  struct Case {
    const char* label;
    float paid;
  };
  // A label that is not a number falls back to the line's own price rather than selling for nothing.
  for (const Case c : {Case{" 40 ", 40}, Case{"free", 100}, Case{"", 100}, Case{"12abc", 100}}) {
    SCOPED_TRACE(c.label);
    Engine::KeyValueStore::Current().DeleteAll();
    // The round before bought a level, so the store is emptied and the line reloaded to bring its
    // own price back to 100. This has to happen before the label is overwritten, because loading
    // writes the price text again.
    upgrades->LoadAllUpgrades();
    SetDollars(100);
    line.upgradeButton->priceText->SetText(c.label);
    Click(*line.upgradeButton);
    EXPECT_EQ(Dollars(), 100 - c.paid);
  }
}

TEST_F(UpgradeTest, CapacityUpgradesAlternateColumnAndRow) {
  UpgradeManager* upgrades = MakeUpgrades({});
  // The calls go width, height, width, starting with width when nothing is stored, which leaves 2
  // and 1.
  for (int call = 0; call < 3; ++call) upgrades->UpgradeCapacity();
  EXPECT_EQ(SaveManager::LoadValue<int>("widthCapacity", -1), 2);
  EXPECT_EQ(SaveManager::LoadValue<int>("heightCapacity", -1), 1);
  // The flag now says that height is next. The fallback is true, so reading false proves that it
  // was stored.
  EXPECT_FALSE(SaveManager::LoadValue<bool>("isWidth", true));
  EXPECT_EQ(Dollars(), 100) << "capacity is free here";
}

}  // namespace
