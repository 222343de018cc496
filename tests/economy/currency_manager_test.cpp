// The currencies: amounts by type, loading from and saving to the store, the change event, lookups of
// twins and of sub-types the lookup ignores, and kinds outside the enum.

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "economy/currency_event_manager.h"
#include "tests/economy/economy_fixture.h"

namespace {

using namespace Economy::Testing;
using CurrencySystem::EventManager;

/// Every OnCurrencyChanged raised while it lives.
class ChangeRecorder {
 public:
  // Members are built before this body runs, so the handler is complete when it subscribes.
  ChangeRecorder() { EventManager::OnCurrencyChanged.Add(handler); }
  // The event outlives the recorder, so the handler must leave it here, while `changes` still
  // exists; otherwise a later raise would write through a dangling pointer.
  ~ChangeRecorder() { EventManager::OnCurrencyChanged.Remove(handler); }
  std::vector<std::pair<CurrencySO*, float>> changes;

 private:
  // The lambda holds `this`, which ties it to one object: keep the recorder as a local and don't
  // copy or move it while it is subscribed.
  Engine::Delegate<CurrencySO*, float> handler{
      [this](CurrencySO* currency, float amount) { changes.emplace_back(currency, amount); }};
};

class CurrencyManagerTest : public EconomyTest {};

TEST_F(CurrencyManagerTest, AnEmptyStoreStartsEachCurrencyAtItsInitialAmountAndWritesNothing) {
  CurrencyManager* manager = MakeGameManager();
  EXPECT_EQ(manager->GetAmount(dollar.get()), 100);
  EXPECT_EQ(manager->GetAmount(gem.get()), 5);
  // Reading an amount that has no key must not write the default back; the key stays absent until
  // the amount changes.
  EXPECT_FALSE(Stored("dollars"));
  EXPECT_FALSE(Stored("gems"));
}

TEST_F(CurrencyManagerTest, StoredAmountsReplaceTheInitialOnes) {
  // The store is filled before the manager is made, since the amount is expected to be picked up
  // during set-up. Gems have no key here and fall back to 5, so each currency is loaded on its
  // own.
  Engine::KeyValueStore::Current().SetFloat("dollars", 42.5f);
  CurrencyManager* manager = MakeGameManager();
  EXPECT_EQ(manager->GetAmount(dollar.get()), 42.5f);
  EXPECT_EQ(manager->GetAmount(gem.get()), 5);
}

TEST_F(CurrencyManagerTest, AmountsSurviveReopeningTheSaveFile) {
  MakeGameManager()->IncreaseAmount(dollar.get(), 25);
  // Closing and reopening the same path makes the second manager depend on what reached the file:
  // 100 + 25 = 125.
  Engine::KeyValueStore::Current().Close();
  ASSERT_TRUE(Engine::KeyValueStore::Current().Open(savePath));
  EXPECT_EQ(MakeGameManager()->GetAmount(dollar.get()), 125);
}

TEST_F(CurrencyManagerTest, EachIncreaseIsSavedAndThenAnnouncedWithTheNewAmount) {
  CurrencyManager* manager = MakeGameManager();
  ChangeRecorder recorder;
  // A subscriber already sees the saved value.
  std::vector<float> storedWhenAnnounced;
  // The store is read inside the callback, so announcing before saving would show up as a stale or
  // missing first value instead of 107.
  auto peek = EventManager::OnCurrencyChanged.Add(
      [&](CurrencySO*, float) { storedWhenAnnounced.push_back(StoredAmount("dollars")); });

  manager->IncreaseAmount(dollar.get(), 7);
  EXPECT_EQ(StoredAmount("dollars"), 107);
  manager->IncreaseAmount(dollar.get(), 3);
  EXPECT_EQ(StoredAmount("dollars"), 110);
  // The lambda refers to a local vector, so it is removed before that vector goes out of scope.
  EventManager::OnCurrencyChanged.Remove(peek);

  // The event carries the new total, not the step: 100 + 7 = 107, then 107 + 3 = 110.
  const std::vector<std::pair<CurrencySO*, float>> expected{{dollar.get(), 107}, {dollar.get(), 110}};
  EXPECT_EQ(recorder.changes, expected);
  EXPECT_EQ(storedWhenAnnounced, (std::vector<float>{107, 110}));
  EXPECT_FALSE(Stored("gems"));
}

TEST_F(CurrencyManagerTest, ADecreaseDoesNotCheckTheBalance) {
  CurrencyManager* manager = MakeGameManager();
  ChangeRecorder recorder;
  // 100 - 150 = -50 is kept, saved and announced as it is, so a caller that must not overspend has
  // to ask HasAmount first.
  manager->DecreaseAmount(dollar.get(), 150);
  EXPECT_EQ(manager->GetAmount(dollar.get()), -50);
  EXPECT_EQ(StoredAmount("dollars"), -50);
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].second, -50);
}

TEST_F(CurrencyManagerTest, HasAmountCountsEqualAsEnough) {
  CurrencyManager* manager = MakeGameManager();
  const std::pair<float, bool> cases[] = {{0, true}, {99.5f, true}, {100, true}, {100.01f, false}, {1e6f, false}};
  for (const auto& [amount, enough] : cases) EXPECT_EQ(manager->HasAmount(dollar.get(), amount), enough) << amount;
}

// One lookup and its expected result; the sub-type of the other kind is there to prove that it has
// no influence.
struct LookupCase {
  CurrencyType type;
  SoftCurrencyType soft;
  HardCurrencyType hard;
  const char* found;  ///< "dollars", "gems" or null
  float amount;
};

TEST_F(CurrencyManagerTest, LookupsByTypeCompareOnlyTheKindsOwnSubType) {
  CurrencyManager* manager = MakeGameManager();
  // In the second row Gem is ignored because the kind is Soft, so dollars are found. In the last
  // row both sub-types are valid, but the kind Null matches nothing.
  const LookupCase cases[] = {
      {CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null, "dollars", 100},
      {CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Gem, "dollars", 100},
      {CurrencyType::Soft, SoftCurrencyType::Null, HardCurrencyType::Null, nullptr, 0},
      {CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem, "gems", 5},
      {CurrencyType::Hard, SoftCurrencyType::Dollar, HardCurrencyType::Gem, "gems", 5},
      {CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Null, nullptr, 0},
      {CurrencyType::Null, SoftCurrencyType::Dollar, HardCurrencyType::Gem, nullptr, 0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.soft) << "/" << int(c.hard));
    CurrencySO* found = manager->GetCurrencySO(c.type, c.soft, c.hard);
    if (c.found) {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->uniqueSaveKey, c.found);
    } else {
      EXPECT_EQ(found, nullptr);
    }
    // A lookup that finds no currency gives the amount 0, not an error.
    EXPECT_EQ(manager->GetAmount(c.type, c.soft, c.hard), c.amount);
  }
}

TEST_F(CurrencyManagerTest, AKindOutsideTheEnumIsAnOutOfRangeError) {
  CurrencyManager* manager = MakeGameManager();
  const auto bad = static_cast<CurrencyType>(7);
  // The unary plus turns each captureless lambda into a plain function pointer, giving both the
  // one type that the braced list needs.
  for (auto lookup : {+[](CurrencyManager*m, CurrencyType t) { (void)m->GetCurrencySO(t, {}, {}); },
                      +[](CurrencyManager*m, CurrencyType t) { (void)m->GetAmount(t, {}, {}); }}) {
    try {
      lookup(manager, bad);
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
      // The text is compared exactly, so rewording the exception breaks this test.
      EXPECT_STREQ(error.what(), "currencyType");
    }
  }
}

TEST_F(CurrencyManagerTest, TwinAssetsAlwaysChangeTheFirstMatchingRecord) {
  // The twin shares kind and sub-types with the dollar but has its own key and an initial amount
  // of 50, which shows whose record is used.
  auto twin = MakeCurrency(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null, "twin dollars", 50);
  // Order matters: the dollar is listed first, so its record is the one that matches.
  CurrencyManager* manager = MakeManager({dollar.get(), twin.get(), gem.get()});
  ChangeRecorder recorder;

  manager->IncreaseAmount(twin.get(), 10);
  manager->DecreaseAmount(twin.get(), 4);

  // Both changes were made through the twin, yet they land here: 100 + 10 - 4 = 106.
  EXPECT_EQ(manager->GetAmount(dollar.get()), 106);
  EXPECT_EQ(StoredAmount("dollars"), 106);
  EXPECT_FALSE(Stored("twin dollars"));
  EXPECT_EQ(manager->GetAmount(twin.get()), 106);
  // The event names the asset the caller passed.
  const std::vector<std::pair<CurrencySO*, float>> expected{{twin.get(), 110}, {twin.get(), 106}};
  EXPECT_EQ(recorder.changes, expected);
}

TEST_F(CurrencyManagerTest, ACurrencyThatIsNotRegisteredChangesNothing) {
  CurrencyManager* manager = MakeManager({dollar.get()});
  ChangeRecorder recorder;
  manager->IncreaseAmount(gem.get(), 5);
  manager->DecreaseAmount(nullptr, 5);
  EXPECT_TRUE(recorder.changes.empty());
  EXPECT_FALSE(Stored("gems"));
  EXPECT_EQ(manager->GetAmount(gem.get()), 0);
  // An unregistered currency reads as 0 but fails even a check for 0, so HasAmount is not the same
  // as comparing GetAmount.
  EXPECT_FALSE(manager->HasAmount(gem.get(), 0));
  EXPECT_EQ(manager->GetAmount(dollar.get()), 100);
}

}  // namespace
