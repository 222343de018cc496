// Money reaching the player and shown to them: a pickup pays into Dollar and spawns its label, the
// money panel follows the balances, and the label rises, fades and goes.
//
// The player's contact handling that will collect pickups does not exist yet, so these tests call
// OnCollected() the way it will.

#include <gtest/gtest.h>

#include <stdexcept>

#include "economy/collectable_money.h"
#include "economy/currency_event_manager.h"
#include "economy/money_feedback.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "tests/economy/economy_fixture.h"
#include "ui/money_panel_view.h"

namespace {

using namespace Economy::Testing;
using CorvalePackages::HighScoreLevelEnding::CollectableMoney;
using Engine::GameObject;
using Engine::Ref;

// Puts a money panel over the two fixture currencies, starting at 100 Dollars and 5 gems, with
// fixed prefixes so that whole label texts can be compared. Balance changes go through the manager
// or the currency event, and the panel is then read directly, mostly with no frame in between,
// because it is expected to react within the same call.
class MoneyTest : public EconomyTest {
 protected:
  void SetUp() override {
    manager = MakeGameManager();
    // The panel stays dormant until its images, texts and prefixes are set, so it does not start
    // up with half of its references. The manager is made before it, so there are balances to
    // show. The gem row is left unset here, which means the panel also has to work without one.
    GameObject* object = GameObject::CreateDormant("MoneyPanel");
    panel = object->AddComponent<MoneyPanelView>();
    softImage = GameObject::Create("SoftIcon", object->GetTransform())->AddComponent<Engine::Image>();
    softText = GameObject::Create("SoftText", object->GetTransform())->AddComponent<Engine::Text>();
    hardImage = GameObject::Create("HardIcon", object->GetTransform())->AddComponent<Engine::Image>();
    hardText = GameObject::Create("HardText", object->GetTransform())->AddComponent<Engine::Text>();
    panel->softCurrencyImage = softImage;
    panel->softCurrencyText = softText;
    panel->softCurrencyPrefix = "$ ";
    panel->hardCurrencyImage = hardImage;
    panel->hardCurrencyText = hardText;
    panel->hardCurrencyPrefix = "Gems: ";
    object->Wake();
    // Gives the panel its first frame; the test of the first frame checks exactly what this leaves
    // behind.
    Frames(1);
  }

  /// A label template like the shipped one: a text and its MoneyFeedback.
  GameObject* FeedbackTemplate(float verticalTarget, float verticalDuration) {
    GameObject* label = GameObject::CreateTemplate("MoneyFeedback");
    auto* feedback = label->AddComponent<MoneyFeedback>();
    feedback->popUpText = label->AddComponent<Engine::TextMesh>();
    // The target is a distance to rise, not a height: with 2, a label that starts at y = 1 ends at
    // y = 3.
    feedback->verticalTarget = verticalTarget;
    feedback->verticalDuration = verticalDuration;
    return label;
  }

  CollectableMoney* Money(int amount, const glm::vec3& position) {
    GameObject* object = GameObject::Create("Money");
    object->GetTransform()->SetPosition(position);
    auto* money = object->AddComponent<CollectableMoney>();
    money->moneyAmount = amount;
    return money;
  }

  // The label template carries a MoneyFeedback too, so this relies on the search passing over
  // templates and finding only a clone in the world.
  static MoneyFeedback* LiveFeedback() { return Engine::FindObjectOfType<MoneyFeedback>(); }

  CurrencyManager* manager = nullptr;
  MoneyPanelView* panel = nullptr;
  Engine::Image* softImage = nullptr;
  Engine::Text* softText = nullptr;
  Engine::Image* hardImage = nullptr;
  Engine::Text* hardText = nullptr;
};

// ---- collecting --------------------------------------------------------------------------------------

TEST_F(MoneyTest, CollectingPaysIntoDollarUpdatesThePanelAndSpawnsTheLabelWhereTheMoneyWas) {
  CollectableMoney* money = Money(25, {1, 0.5f, 30});
  money->moneyFeedbackPrefab = FeedbackTemplate(2, 1);
  // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
  Ref<GameObject> moneyObject = money->GetGameObject();

  money->OnCollected();

  // No frame has run since OnCollected(), so the payment (100 + 25), the save, the panel text and
  // the label all have to be done inside that call. Only the removal of the pickup waits for the
  // frame further down.
  EXPECT_EQ(manager->GetAmount(dollar.get()), 125);
  EXPECT_EQ(StoredAmount("dollars"), 125);
  EXPECT_EQ(manager->GetAmount(gem.get()), 5);
  EXPECT_EQ(softText->GetText(), "$ 125");
  EXPECT_EQ(hardText->GetText(), "Gems: 5");
  EXPECT_TRUE(log.Contains("Give money to player here."));
  EXPECT_TRUE(log.Contains("Play money particle here."));
  MoneyFeedback* label = LiveFeedback();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->popUpText->GetText(), "$25");
  EXPECT_EQ(label->GetTransform()->GetPosition(), glm::vec3(1, 0.5f, 30));
  Frames(1);
  EXPECT_FALSE(moneyObject);
}

TEST_F(MoneyTest, MoneyWithoutTemplatesStillPaysAndGoes) {
  // Neither the label template nor the effect is set, and a missing one must not stop the payment:
  // 100 + 40 = 140.
  CollectableMoney* money = Money(40, {});
  Ref<GameObject> moneyObject = money->GetGameObject();
  money->OnCollected();
  Frames(1);
  EXPECT_EQ(manager->GetAmount(dollar.get()), 140);
  EXPECT_EQ(softText->GetText(), "$ 140");
  EXPECT_FALSE(moneyObject);
  EXPECT_EQ(LiveFeedback(), nullptr);
}

TEST_F(MoneyTest, APickupPaysOnceEvenWhenTouchedAgainBeforeItIsGone) {
  CollectableMoney* money = Money(10, {});
  money->OnCollected();
  // The object still exists here because no frame has run since the first call, so the pickup
  // itself has to remember that it has paid. Paying twice would give 120.
  money->OnCollected();
  EXPECT_EQ(manager->GetAmount(dollar.get()), 110);
}

TEST_F(MoneyTest, TheEffectIsClonedWhereTheMoneyWasWithItsOwnRotation) {
  CollectableMoney* money = Money(1, {3, 0, 12});
  GameObject* effect = GameObject::CreateTemplate("MoneyParticle");
  effect->GetTransform()->SetEulerAngles({0, 90, 0});
  money->moneyParticle = effect;
  money->OnCollected();
  GameObject* clone = nullptr;
  Engine::World::Current().ForEachObject([&](GameObject* object) {
    // Matching only the start of the name finds the clone whether or not cloning adds something to
    // it.
    if (object->GetName().starts_with("MoneyParticle")) clone = object;
  });
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTransform()->GetPosition(), glm::vec3(3, 0, 12));
  const glm::vec3 forward = clone->GetTransform()->GetForward();
  // A turn of 90 degrees about y points forward along +x. The money itself is not rotated, so a
  // clone that took the money's rotation would look along z and fail here.
  EXPECT_NEAR(forward.x, 1, 1e-5f);
  EXPECT_NEAR(forward.z, 0, 1e-5f);
}

// ---- the money panel ---------------------------------------------------------------------------------

TEST_F(MoneyTest, ThePanelsFirstFrameShowsBothIconsAndAmountsAfterTheirPrefixes) {
  EXPECT_EQ(softImage->sprite.Get(), dollarIcon.get());
  EXPECT_EQ(hardImage->sprite.Get(), gemIcon.get());
  EXPECT_EQ(softText->GetText(), "$ 100");
  EXPECT_EQ(hardText->GetText(), "Gems: 5");
}

TEST_F(MoneyTest, APurchaseShowsTheNewBalanceAtOnce) {
  // 100 + 900 = 1000, then 1000 - 250 = 750, each read without a frame in between.
  manager->IncreaseAmount(dollar.get(), 900);
  EXPECT_EQ(softText->GetText(), "$ 1000");
  manager->DecreaseAmount(dollar.get(), 250);
  EXPECT_EQ(softText->GetText(), "$ 750");
}

TEST_F(MoneyTest, ChangesShowPerKindInShortestFormAndLeaveTheIconsAlone) {
  struct Case {
    CurrencyType type;
    float amount;
    const char* soft;
    const char* hard;
  };
  // The cases build on each other, so their order matters: a label that a case does not touch must
  // still show what an earlier case left. The Null kind changes neither text, and a negative
  // amount is shown as it is.
  const Case cases[] = {
      {CurrencyType::Soft, 12.5f, "$ 12.5", "Gems: 5"},
      {CurrencyType::Hard, 3, "$ 12.5", "Gems: 3"},
      {CurrencyType::Null, 999, "$ 12.5", "Gems: 3"},
      {CurrencyType::Soft, -40, "$ -40", "Gems: 3"},
  };
  // This currency has no icon, so a handler that also refreshed the images would replace the ones
  // checked at the end.
  auto currency = MakeCurrency(CurrencyType::Null, SoftCurrencyType::Null, HardCurrencyType::Null, "any", 0);
  for (const Case& c : cases) {
    currency->currencyType = c.type;
    // Raised without the manager, so no balance changes; the panel has to show the amount carried
    // by the event.
    CurrencySystem::EventManager::OnCurrencyChanged.Raise(currency.get(), c.amount);
    EXPECT_EQ(softText->GetText(), c.soft);
    EXPECT_EQ(hardText->GetText(), c.hard);
  }
  EXPECT_EQ(softImage->sprite.Get(), dollarIcon.get());
  EXPECT_EQ(hardImage->sprite.Get(), gemIcon.get());

  // A value outside the enum must be refused with an exception, not shown under some other kind.
  // The handler is called directly, so the throw is seen as coming from the panel itself.
  currency->currencyType = static_cast<CurrencyType>(9);
  EXPECT_THROW(panel->OnCurrencyChanged(currency.get(), 1), std::out_of_range);
}

TEST_F(MoneyTest, APanelShownAgainShowsWhatChangedWhileItWasHidden) {
  panel->GetGameObject()->SetActive(false);
  manager->IncreaseAmount(dollar.get(), 50);
  manager->IncreaseAmount(gem.get(), 1);
  // A hidden panel does not follow changes, so the text still holds the old balance.
  EXPECT_EQ(softText->GetText(), "$ 100");
  panel->GetGameObject()->SetActive(true);
  // Showing the panel again re-reads both balances at once, with no frame needed: 100 + 50 and 5 +
  // 1.
  EXPECT_EQ(softText->GetText(), "$ 150");
  EXPECT_EQ(hardText->GetText(), "Gems: 6");
  // One more change proves that the panel is listening again and did not merely refresh once.
  manager->IncreaseAmount(dollar.get(), 1);
  EXPECT_EQ(softText->GetText(), "$ 151");
}

TEST_F(MoneyTest, AHardCurrencyRowShowsOnlyWhileThereAreGems) {
  GameObject* row = GameObject::Create("GemRow", panel->GetGameObject()->GetTransform());
  panel->hardCurrencyRow = row;
  struct Case {
    float change;
    bool shown;
  };
  // From the fixture's 5 gems: spent to none, one back, a debt.
  for (const Case c : {Case{-5, false}, Case{1, true}, Case{-3, false}}) {
    // The balance carries over from case to case: 5 - 5 = 0 hides the row, 0 + 1 = 1 shows it, and
    // 1 - 3 = -2 hides it again, so the rule is more than zero, not different from zero. Both
    // manager calls take a positive amount, hence the sign flip for a decrease.
    if (c.change > 0) {
      manager->IncreaseAmount(gem.get(), c.change);
    } else {
      manager->DecreaseAmount(gem.get(), -c.change);
    }
    EXPECT_EQ(row->ActiveSelf(), c.shown) << "at " << manager->GetAmount(gem.get()) << " gems";
  }
  panel->GetGameObject()->SetActive(false);
  // From the debt of -2 this reaches 2, so the row has to change from hidden to shown when the
  // panel returns.
  manager->IncreaseAmount(gem.get(), 4);
  panel->GetGameObject()->SetActive(true);
  EXPECT_TRUE(row->ActiveSelf()) << "gems earned while the panel was hidden show when it comes back";
}

TEST_F(MoneyTest, ADestroyedPanelNoLongerListens) {
  Engine::Destroy(panel->GetGameObject());
  // Destruction is completed by the frame, so the panel is gone before the next change is raised.
  // The manager sits on another object and goes on working.
  Frames(1);
  // Under the sanitizers a handler left behind would touch freed memory here.
  manager->IncreaseAmount(dollar.get(), 5);
  EXPECT_EQ(manager->GetAmount(dollar.get()), 105);
}

// ---- the floating label ------------------------------------------------------------------------------

TEST_F(MoneyTest, TheLabelRisesForItsDurationStartsFadingHalfwayAndIsGoneAtOneAndAHalf) {
  GameObject* label = Engine::Instantiate(*FeedbackTemplate(2, 1), glm::vec3(0, 1, 20), glm::quat(1, 0, 0, 0));
  Ref<GameObject> alive = label;
  auto* feedback = label->GetComponent<MoneyFeedback>();
  // Starts from a scale other than 1, so that the check after Spawn() proves that Spawn() sets it.
  label->GetTransform()->SetLocalScale(glm::vec3(0.1f));
  feedback->Spawn(12.5f);
  EXPECT_EQ(feedback->popUpText->GetText(), "$12.5");
  EXPECT_EQ(label->GetTransform()->GetLocalScale(), glm::vec3(1));

  // The checkpoints fall on either side of 0.5, 1 and 1.5 seconds and never on them, so rounding
  // in the summed steps cannot decide a result.
  const float dt = 0.05f;
  Frames(9, dt);  // 0.45 s: rising, not yet fading
  EXPECT_GT(label->GetTransform()->GetPosition().y, 1.5f);
  EXPECT_EQ(feedback->popUpText->GetColor().a, 1);
  Frames(3, dt);  // 0.6 s: fading
  EXPECT_LT(feedback->popUpText->GetColor().a, 1);
  Frames(9, dt);  // 1.05 s: risen the whole way
  // Start height 1 plus a target of 2. The depth is checked as well, because only the height may
  // change.
  EXPECT_NEAR(label->GetTransform()->GetPosition().y, 3, 1e-4f);
  EXPECT_NEAR(label->GetTransform()->GetPosition().z, 20, 1e-4f);
  Frames(8, dt);  // 1.45 s
  ASSERT_TRUE(alive);
  EXPECT_GT(feedback->popUpText->GetColor().a, 0);
  Frames(3, dt);  // 1.6 s
  EXPECT_FALSE(alive);
}

TEST_F(MoneyTest, TheLabelTurnsToBeReadFromTheMainCamera) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Engine::Camera>();
  cameraObject->GetTransform()->SetPosition({0, 9, -9});
  // Spawn() is not called here, so the turning has to come from the label's own frame and not from
  // the pop-up animation.
  GameObject* label = Engine::Instantiate(*FeedbackTemplate(2, 1), glm::vec3(0, 1, 11), glm::quat(1, 0, 0, 0));
  Frames(1);
  // A text mesh is read by a camera looking along its forward.
  const glm::vec3 expected = glm::normalize(glm::vec3(0, 1, 11) - glm::vec3(0, 9, -9));
  const glm::vec3 forward = label->GetTransform()->GetForward();
  // The expected direction runs from the camera to the label, (0, -8, 20) before normalizing, so
  // the label faces away from the camera. Between unit vectors a dot product of 1 means the same
  // direction.
  EXPECT_NEAR(glm::dot(forward, expected), 1, 1e-4f);
}

}  // namespace
