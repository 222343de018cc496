/*
 * Turns one touch of a money pickup into a payment, visuals and removal. OnCollected works out a
 * single whole amount and uses it twice: CurrencyManager adds it to the Dollar balance, and
 * MoneyFeedback prints it. The clones are placed from the pickup's own position, and its tweens
 * end before the object is destroyed.
 */
#include "economy/collectable_money.h"

#include "economy/currency_manager.h"
#include "economy/money_feedback.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "shooting/upgrade_boost.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(CollectableMoney) {
  type.Field("moneyAmount", &CollectableMoney::moneyAmount)
      .Field("moneyParticle", &CollectableMoney::moneyParticle)
      .Field("moneyFeedbackPrefab", &CollectableMoney::moneyFeedbackPrefab)
      .Method("OnCollected", &CollectableMoney::OnCollected);
}

namespace {

Engine::GameObject* CloneAt(const Engine::GameObject& original, const glm::vec3& position) {
  return Engine::Instantiate(original, position, original.GetTransform()->GetRotation());
}

}  // namespace

void CollectableMoney::OnCollected() {
  if (collected) return;
  // Set before paying, so a second touch in the same frame returns at the check above.
  collected = true;

  Engine::Log::Warning("Give money to player here.");
  // The cast drops the fraction of the boost: moneyAmount 10 with a boost of 2.9 pays 12.
  const int amount = moneyAmount + static_cast<int>(UpgradeBoost::Get(UpgradeBoost::INCOME));
  using namespace CurrencySystem;
  CurrencyManager* currencies = CurrencyManager::I();
  currencies->IncreaseAmount(
      currencies->GetCurrencySO(CurrencyType::Soft, SoftCurrencyType::Dollar, HardCurrencyType::Null),
      static_cast<float>(amount));

  Engine::Log::Warning("Play money particle here.");
  Engine::Transform* transform = GetTransform();
  const glm::vec3 position = transform->GetPosition();
  if (moneyParticle) CloneAt(*moneyParticle, position);
  if (moneyFeedbackPrefab) {
    Engine::GameObject* label = CloneAt(*moneyFeedbackPrefab, position);
    if (auto* feedback = label ? label->GetComponent<MoneyFeedback>() : nullptr)
      feedback->Spawn(static_cast<float>(amount));
  }

  Engine::Tweens::Kill(transform);
  Engine::Destroy(GetGameObject());
}

}  // namespace CorvalePackages::HighScoreLevelEnding
