#pragma once
// HexObstacle: one hex of the level-end road. Hits lower its value; at zero it breaks apart, drops the
// item inside and adds the value it was given to the run's score.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "shooting/i_shootable.h"

namespace CorvalePackages::HighScoreLevelEnding {

class CollectableMoney;
class ExplosiveObj;

class HexObstacle : public Engine::Component, public Corvale::CorvaleShootSystem::IShootable {
 public:
  /// Damage the hex can still take; shown on it.
  int obstacleValue = 50;
  Engine::Ref<Engine::Transform> dropItem;
  /// Its local position is where the dropped item lands.
  Engine::Ref<Engine::Transform> dropItemPoint;
  Engine::Ref<ExplosiveObj> explosiveObj;
  Engine::Ref<Engine::TextMesh> obstacleValueText;
  Engine::Ref<CollectableMoney> collectableMoney;
  /// The value the part setting gave; the score the hex is worth when it breaks.
  int cachedObstacleValue = 0;

  void Awake() override;
  void TakeDamage(int bulletHitAmount) override;
  void SetObstacleValText(int setVal);
  void SetCollectableMoneyAmount(int moneyAmount);
  bool IsBroken() const { return obstacleValue <= 0; }

  REFLECTED(HexObstacle);

 private:
  void PunchScaleTransform(Engine::Transform* punchTransform, glm::vec3 scale, float punchScaleMultiplier);
  void Break();

  glm::vec3 initScale{1};
  glm::vec3 dropItemInitPos{0};
};

}  // namespace CorvalePackages::HighScoreLevelEnding
