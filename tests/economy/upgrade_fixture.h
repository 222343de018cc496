#pragma once
// Upgrade lines made in code over the test currencies: each line gets a table, a card with its buy
// button, labels and cover, and the manager is brought up the way a scene brings it up.

#include <memory>
#include <string>
#include <vector>

#include "economy/upgrade_manager.h"
#include "engine/services/analytics.h"
#include "engine/services/services.h"
#include "tests/economy/economy_fixture.h"

namespace Economy::Testing {

using CorvalePackages::IncrementalUpgrade::FloatUpgradeInfo;
using CorvalePackages::IncrementalUpgrade::IncrementalUpgrade;
using CorvalePackages::IncrementalUpgrade::IncrementalUpgradeSO;
using CorvalePackages::IncrementalUpgrade::IntUpgradeInfo;
using CorvalePackages::IncrementalUpgrade::UpgradeButton;
using CorvalePackages::IncrementalUpgrade::UpgradeManager;

class UpgradeTest : public EconomyTest {
 protected:
  UpgradeTest() { Engine::SetAnalyticsService(analytics); }
  ~UpgradeTest() override { Engine::ResetServices(); }

  /// Prices 100, 200 and steps 0.5, 0.5; then 250 and 2 a level.
  IncrementalUpgradeSO* FloatTable() {
    auto& table = Own(Engine::Asset::Make<IncrementalUpgradeSO>("float"));
    table.upgradeListFloat = {FloatUpgradeInfo{.price = 100, .addUpgradeAmount = 0.5f},
                              FloatUpgradeInfo{.price = 200, .addUpgradeAmount = 0.5f}};
    return &table;
  }
  /// Steps 1, 1, 1 at 10, 20, 30; then 250 and 2 a level.
  IncrementalUpgradeSO* IntTable() {
    auto& table = Own(Engine::Asset::Make<IncrementalUpgradeSO>("int"));
    table.isUpgradeInteger = true;
    table.upgradeListInteger = {IntUpgradeInfo{.price = 10, .addUpgradeAmount = 1},
                                IntUpgradeInfo{.price = 20, .addUpgradeAmount = 1},
                                IntUpgradeInfo{.price = 30, .addUpgradeAmount = 1}};
    return &table;
  }

  /// A card as the shipped screens have it: buy button, three labels, cover.
  UpgradeButton* MakeCard(const std::string& name) {
    Engine::GameObject* card = Engine::GameObject::CreateDormant(name);
    auto* button = card->AddComponent<UpgradeButton>();
    Engine::GameObject* buy = Engine::GameObject::Create("Buy", card->GetTransform());
    button->upgButton = buy->AddComponent<Engine::Button>();
    button->upgButtonObj = buy;
    button->priceText = Label(buy, "Price");
    button->currentLevelCounterText = Label(buy, "Level");
    button->nextLevelCounterText = Label(buy, "Next");
    button->disableCover = Engine::GameObject::Create("Cover", card->GetTransform());
    button->punchScaleTransform = card->GetTransform();
    card->Wake();
    return button;
  }

  struct Line {
    std::string upgradeID;
    IncrementalUpgradeSO* table;
  };
  /// A manager over `lines`, each with a card of its own, after its first frame.
  UpgradeManager* MakeUpgrades(const std::vector<Line>& lines) {
    Engine::GameObject* object = Engine::GameObject::CreateDormant("Upgrades");
    auto* manager = object->AddComponent<UpgradeManager>();
    for (const Line& line : lines)
      manager->incrementalUpgrades.push_back(IncrementalUpgrade{
          .upgradeID = line.upgradeID, .upgradeButton = MakeCard(line.upgradeID), .upgradeSO = line.table});
    object->Wake();
    Frames(1);
    return manager;
  }

  void SetDollars(float amount) {
    currencies->DecreaseAmount(dollar.get(), currencies->GetAmount(dollar.get()));
    currencies->IncreaseAmount(dollar.get(), amount);
  }
  float Dollars() const { return currencies->GetAmount(dollar.get()); }
  /// The click as the button raises it, whether or not the button would take a press now.
  static void Click(const UpgradeButton& button) { button.upgButton->onClick.Invoke(); }

  CurrencyManager* currencies = MakeGameManager();
  std::shared_ptr<Engine::AnalyticsRecorder> analytics = std::make_shared<Engine::AnalyticsRecorder>();

 private:
  static Engine::Text* Label(Engine::GameObject* parent, const std::string& name) {
    return Engine::GameObject::Create(name, parent->GetTransform())->AddComponent<Engine::Text>();
  }
  IncrementalUpgradeSO& Own(std::unique_ptr<IncrementalUpgradeSO> table) {
    tables.push_back(std::move(table));
    return *tables.back();
  }
  std::vector<std::unique_ptr<IncrementalUpgradeSO>> tables;
};

}  // namespace Economy::Testing
