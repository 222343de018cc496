/*
 * Swaps an intact model for its broken one and throws the listed pieces outward, then shrinks and
 * destroys them. Explode does it in one pass: models first, then for each piece the collider, the
 * body, the impulse and a delayed scale tween whose completion removes the piece. Null entries are
 * skipped, and either model may be absent.
 */
#include "level_end/explosive_obj.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/core/world.h"

namespace CorvalePackages::HighScoreLevelEnding {

REFLECT_TYPE(ExplosiveObj) {
  type.Field("explosionPoint", &ExplosiveObj::explosionPoint)
      .Field("explosionForce", &ExplosiveObj::explosionForce)
      .Field("explosionRadius", &ExplosiveObj::explosionRadius)
      .Field("upwardsModifier", &ExplosiveObj::upwardsModifier)
      .Field("scaleAnimDelayTime", &ExplosiveObj::scaleAnimDelayTime)
      .Field("scaleDownDuration", &ExplosiveObj::scaleDownDuration)
      .Field("explosivePartMass", &ExplosiveObj::explosivePartMass)
      .Field("explosivePartDrag", &ExplosiveObj::explosivePartDrag)
      .Field("brokenModel", &ExplosiveObj::brokenModel)
      .Field("originalModel", &ExplosiveObj::originalModel)
      .Field("explosives", &ExplosiveObj::explosives)
      .Method("Explode", &ExplosiveObj::Explode);
}

void ExplosiveObj::Explode() {
  if (originalModel) originalModel->SetActive(false);
  if (brokenModel) brokenModel->SetActive(true);
  // Read once so that all pieces are pushed from the same centre, and kept for GetExplosionPos.
  explosionPos = explosionPoint ? explosionPoint->GetPosition() : GetTransform()->GetPosition();
  for (const auto& piece : explosives) {
    if (!piece) continue;
    if (auto* collider = piece->GetComponent<Engine::Collider>()) collider->SetEnabled(true);
    auto* body = piece->GetComponent<Engine::Rigidbody>();
    if (!body) body = piece->AddComponent<Engine::Rigidbody>();
    // Set before the impulse, whose change of speed depends on the mass.
    body->SetMass(explosivePartMass);
    body->AddExplosionForce(explosionForce, explosionPos, explosionRadius, upwardsModifier,
                            Engine::ForceMode::Impulse);
    body->SetDrag(explosivePartDrag);
    Engine::GameObject* object = piece.Get();
    // With the default times a piece is gone after 2 + 0.4 = 2.4 seconds.
    Engine::Tweens::Scale(piece->GetTransform(), glm::vec3(0), scaleDownDuration)
        .SetDelay(scaleAnimDelayTime)
        .OnComplete([object] { Engine::Destroy(object); });
  }
}

}  // namespace CorvalePackages::HighScoreLevelEnding
