/*
 * Turns the magazine one chamber per call by adding a step to a running target angle and tweening
 * the transform towards it.
 */
#include "shooting/revolver.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

REFLECT_TYPE(Revolver) {
  type.Base<Gun>()
      .Field("magazine", &Revolver::magazine)
      .Field("bulletCount", &Revolver::bulletCount)
      .Method("RotateMagazine", &Revolver::RotateMagazine);
}

namespace {

constexpr float MAGAZINE_TURN_SECONDS = 0.1f;

}  // namespace

void Revolver::RotateMagazine() {
  if (bulletCount <= 0) {
    Engine::Log::Warning("Revolver '{}': bulletCount must be above 0; the magazine does not turn",
                         GetGameObject()->GetName());
    return;
  }
  targetAngle += 360.0f / static_cast<float>(bulletCount);
  if (!magazine) return;
  // A call during a turn cuts it short, yet no chamber is lost, as steps add to the target: 60,
  // 120, 180 with six chambers.
  Engine::Tweens::Kill(magazine);
  Engine::Tweens::LocalRotate(magazine, {0, 0, targetAngle}, MAGAZINE_TURN_SECONDS, Engine::RotateMode::Shortest)
      .SetEase(Engine::Ease::Linear);
}
