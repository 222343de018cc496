#pragma once
// A world with the two currencies of the game made in code (Dollar from 100, Gem from 5, each under a
// key of its own) and a way to bring up a currency manager over any list of them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/currency_manager.h"
#include "economy/currency_save_manager.h"
#include "economy/currency_so.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/test_world.h"

namespace Economy::Testing {

using CurrencySystem::CurrencyManager;
using CurrencySystem::CurrencySO;
using CurrencySystem::CurrencyType;
using CurrencySystem::HardCurrencyType;
using CurrencySystem::SoftCurrencyType;

class EconomyTest : public Engine::Testing::WorldTest {
 protected:
  std::unique_ptr<CurrencySO> MakeCurrency(CurrencyType type, SoftCurrencyType soft, HardCurrencyType hard,
                                           std::string key, float initialAmount) {
    auto currency = Engine::Asset::Make<CurrencySO>(key);
    currency->currencyType = type;
    currency->softCurrencyType = soft;
    currency->hardCurrencyType = hard;
    currency->uniqueSaveKey = std::move(key);
    currency->initialAmount = initialAmount;
    return currency;
  }

  /// A manager over `list`, created (and so loaded) the way a scene creates it.
  CurrencyManager* MakeManager(const std::vector<CurrencySO*>& list) {
    Engine::GameObject* object = Engine::GameObject::CreateDormant("Currencies");
    object->AddComponent<CurrencySystem::CurrencySaveManager>();
    auto* manager = object->AddComponent<CurrencyManager>();
    for (CurrencySO* currency : list) manager->currencySOList.emplace_back(currency);
    object->Wake();
    return manager;
  }
  CurrencyManager* MakeGameManager() { return MakeManager({dollar.get(), gem.get()}); }

  static bool Stored(const std::string& key) { return Engine::KeyValueStore::Current().HasKey(key); }
  static float StoredAmount(const std::string& key) { return Engine::KeyValueStore::Current().GetFloat(key, -12345); }

  std::unique_ptr<Engine::Texture> dollarIcon = Engine::Texture::FromPixels(1, 1, {0, 255, 0, 255}, "dollar");
  std::unique_ptr<Engine::Texture> gemIcon = Engine::Texture::FromPixels(1, 1, {0, 0, 255, 255}, "gem");
  std::unique_ptr<CurrencySO> dollar = [this] {
    auto currency = MakeCurrency(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null, "dollars", 100);
    currency->icon = dollarIcon.get();
    return currency;
  }();
  std::unique_ptr<CurrencySO> gem = [this] {
    auto currency = MakeCurrency(CurrencyType::Hard, SoftCurrencyType::Null, HardCurrencyType::Gem, "gems", 5);
    currency->icon = gemIcon.get();
    return currency;
  }();
};

}  // namespace Economy::Testing
