/*
 * Counts hits down on a hex and, once its value is zero or less, breaks it, drops its item and
 * pays out score. Awake has to run before damage arrives, since it stores the rest scale and item
 * position that the punch and jiggle return to. A hit that leaves some value only animates; the
 * breaking hit hands over to ExplosiveObj and HighScoreManager.
 */
#include "level_end/hex_obstacle.h"

#include <fmt/format.h>

#include "economy/collectable_money.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "level_end/explosive_obj.h"
#include "level_end/high_score_manager.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(HexObstacle) {
  type.Field("obstacleValue", &HexObstacle::obstacleValue)
      .Field("dropItem", &HexObstacle::dropItem)
      .Field("dropItemPoint", &HexObstacle::dropItemPoint)
      .Field("explosiveObj", &HexObstacle::explosiveObj)
      .Field("obstacleValueText", &HexObstacle::obstacleValueText)
      .Field("collectableMoney", &HexObstacle::collectableMoney)
      .Field("cachedObstacleValue", &HexObstacle::cachedObstacleValue)
      .Method("TakeDamage", &HexObstacle::TakeDamage);
}

namespace {

constexpr float PUNCH_MULTIPLIER = 1.1f;
constexpr float PUNCH_SECONDS = 0.08f;
constexpr float JIGGLE_SECONDS = 0.1f;
constexpr float DROP_RISE = 1.75f;
constexpr float DROP_RISE_SECONDS = 0.25f;
constexpr float DROP_FALL_SECONDS = 0.55f;

}  // namespace

void HexObstacle::Awake() {
  initScale = GetTransform()->GetLocalScale();
  if (dropItem) dropItemInitPos = dropItem->GetLocalPosition();
  SetObstacleValText(obstacleValue);
}

void HexObstacle::TakeDamage(int bulletHitAmount) {
  obstacleValue -= bulletHitAmount;
  SetObstacleValText(obstacleValue);
  // Overkill breaks it too: 5 left and a hit of 8 gives -3, which is also the number put on the
  // text.
  if (obstacleValue > 0) {
    PunchScaleTransform(GetTransform(), initScale, PUNCH_MULTIPLIER);
    return;
  }
  Break();
}

void HexObstacle::Break() {
  // Turned off so that later shots do not strike a hex that is already broken.
  if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(false);
  if (explosiveObj) explosiveObj->Explode();
  if (dropItem) {
    Engine::Transform* item = dropItem.Get();
    // Ends a jiggle still running on the item, which would otherwise work against the rise.
    Engine::Tweens::Kill(item);
    // Applied as the item's own local position, so dropItemPoint and dropItem need the same parent
    // space.
    const glm::vec3 landing = dropItemPoint ? dropItemPoint->GetLocalPosition() : dropItemInitPos;
    // Rises 1.75 from wherever the item is now, then bounces to the landing: 0.25 + 0.55 = 0.8
    // seconds in all.
    Engine::Tweens::LocalMoveY(item, DROP_RISE, DROP_RISE_SECONDS).SetRelative().OnComplete([item, landing] {
      Engine::Tweens::LocalMove(item, landing, DROP_FALL_SECONDS).SetEase(Engine::Ease::OutBounce);
    });
  }
  HighScoreManager::I()->IncreaseBestScoreCounter(cachedObstacleValue);
}

void HexObstacle::PunchScaleTransform(Engine::Transform* punchTransform, glm::vec3 scale, float punchScaleMultiplier) {
  // Hits during a punch do not stack.
  if (Engine::Tweens::IsTweening(punchTransform)) return;
  // Height is left alone: a rest scale of (1, 1, 1) swells to (1.1, 1, 1.1) and back in 0.16
  // seconds.
  const glm::vec3 wide{scale.x * punchScaleMultiplier, scale.y, scale.z * punchScaleMultiplier};
  Engine::Tweens::Scale(punchTransform, wide, PUNCH_SECONDS)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([this, punchTransform, scale] {
        Engine::Tweens::Scale(punchTransform, scale, PUNCH_SECONDS);
        if (!dropItem || Engine::Tweens::IsTweening(dropItem.Get())) return;
        // The item inside jiggles with every punch.
        Engine::Transform* item = dropItem.Get();
        const float restY = dropItemInitPos.y;
        // Lifts by up to a third of a unit, measured from the stored rest height so that jiggles
        // do not add up.
        Engine::Tweens::LocalMoveY(item, restY + Engine::Random::Range(0.0f, 1.0f) / 3.0f, JIGGLE_SECONDS)
            .OnComplete([item, restY] { Engine::Tweens::LocalMoveY(item, restY, JIGGLE_SECONDS); });
      });
}

void HexObstacle::SetObstacleValText(int setVal) {
  if (obstacleValueText) obstacleValueText->SetText(fmt::format("{}", setVal));
}

void HexObstacle::SetCollectableMoneyAmount(int moneyAmount) {
  if (collectableMoney) collectableMoney->moneyAmount = moneyAmount;
}

}  // namespace CorvalePackages::HighScoreLevelEnding
