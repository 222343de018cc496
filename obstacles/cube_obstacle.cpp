/*
 * Adds the cube's look and its reward to the counting base. A hit goes through the base TakeDamage
 * first, which at zero calls Death and so Demolish, and only then come the haptic and HitAnim.
 * Demolish frees the parts to physics and starts the CollectParts routine, which later moves them
 * one at a time under the gun's target, where an arrival pays experience and destroys the part.
 */
#include "obstacles/cube_obstacle.h"

#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "feedback/haptic_manager.h"
#include "shooting/gun_controller.h"

REFLECT_TYPE(CubeObstacle) {
  type.Base<CountObstacleBase>()
      .Field("cube", &CubeObstacle::cube)
      .Field("cubeObstacleData", &CubeObstacle::cubeObstacleData)
      .Field("cubeParts", &CubeObstacle::cubeParts)
      .Field("cubeMat", &CubeObstacle::cubeMat)
      .Field("demolishPower", &CubeObstacle::demolishPower)
      .Field("hitCountForScaleDown", &CubeObstacle::hitCountForScaleDown)
      .Field("scaleDownAmount", &CubeObstacle::scaleDownAmount)
      .Field("collectDelay", &CubeObstacle::collectDelay)
      .Field("collectTime", &CubeObstacle::collectTime)
      .Field("cubePartScaleNormalizer", &CubeObstacle::cubePartScaleNormalizer);
}

namespace {

constexpr const char* HIT_HAPTIC = "Hit";
constexpr float PART_SHRINK_SECONDS = 0.05f;
constexpr float PART_SHAKE_SECONDS = 0.2f;
constexpr float PART_SHAKE_VIBRATO = 10;
constexpr float PUNCH_SECONDS = 0.25f;
constexpr float PUNCH_AMOUNT = 0.25f;
constexpr float PART_STAGGER_SECONDS = 0.0005f;

void GiveMaterial(Engine::Transform* holder, Engine::Material* material) {
  if (!holder) return;
  if (auto* renderer = holder->GetGameObject()->GetComponent<Engine::MeshRenderer>())
    renderer->SetSharedMaterial(material);
}

}  // namespace

void CubeObstacle::SetInitials() {
  CountObstacleBase::SetInitials();
  if (!cubeMat) return;
  if (cube) GiveMaterial(cube->GetTransform(), cubeMat.Get());
  if (!cubeParts) return;
  for (Engine::Transform* part : cubeParts->Children()) GiveMaterial(part, cubeMat.Get());
}

void CubeObstacle::TakeDamage(int damageAmount) {
  if (GunController::I()->IsInCubeObstacle()) return;
  CountObstacleBase::TakeDamage(damageAmount);
  HapticManager::I()->Haptic(HIT_HAPTIC);
  HitAnim();
}

void CubeObstacle::HitAnim() {
  if (cube && cube->ActiveSelf()) cube->SetActive(false);
  if (cubeParts && !cubeParts->GetGameObject()->ActiveSelf()) cubeParts->GetGameObject()->SetActive(true);
  // Read before the increment below, k is the number of earlier hits, so the first hit scales to
  // full size. With scaleDownAmount 0.1 and hitCountForScaleDown 3 the hits give 1.0, 0.9 and 0.8;
  // the fourth and later ones punch the parts by 0.2 instead.
  const int k = currentHitCountForScaleDown;
  if (cubeParts) {
    for (Engine::Transform* part : cubeParts->Children()) {
      Engine::Tweens::Kill(part);
      if (currentHitCountForScaleDown < hitCountForScaleDown) {
        Engine::Tweens::Scale(part, 1.0f - scaleDownAmount * static_cast<float>(k), PART_SHRINK_SECONDS)
            .SetEase(Engine::Ease::Linear);
      } else {
        Engine::Tweens::PunchScale(part, glm::vec3(2.0f * scaleDownAmount), PART_SHAKE_SECONDS,
                                   {.vibrato = PART_SHAKE_VIBRATO, .elasticity = 1})
            .SetEase(Engine::Ease::Linear);
      }
    }
  }
  ++currentHitCountForScaleDown;
  Engine::Transform* self = GetTransform();
  // Back to full size before the new punch: one cut off midway could otherwise leave its scale as
  // the starting point of the next, and rapid hits would make the obstacle drift in size.
  self->SetLocalScale({1, 1, 1});
  Engine::Tweens::Kill(self);
  const Engine::Ref<Engine::Transform> selfRef = self;
  Engine::Tweens::PunchScale(self, glm::vec3(PUNCH_AMOUNT), PUNCH_SECONDS, {.vibrato = 1, .elasticity = 1})
      .OnComplete([selfRef] {
        if (selfRef) selfRef->SetLocalScale({1, 1, 1});
      });
}

void CubeObstacle::Death(float delay) {
  (void)delay;
  CountObstacleBase::Death(0);
  Demolish();
}

void CubeObstacle::Demolish() {
  if (cubeParts) {
    for (Engine::Transform* part : cubeParts->Children()) {
      auto* body = part->GetGameObject()->GetComponent<Engine::Rigidbody>();
      if (!body) continue;
      body->SetIsKinematic(false);
      body->AddForce(GetRandomForce() * demolishPower, Engine::ForceMode::Force);
    }
  }
  StartRoutine(CollectParts());
}

// The y component stays 0, so the burst pushes the parts along the ground plane only. Demolish
// multiplies the result: (50, 0, -20) with demolishPower 2 gives (100, 0, -40).
glm::vec3 CubeObstacle::GetRandomForce() {
  const int x = Engine::Random::Range(-100, 100);
  const int z = Engine::Random::Range(-100, 100);
  return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

Engine::Routine CubeObstacle::CollectParts() {
  co_await Engine::WaitForSeconds{collectDelay};
  if (!cubeParts) co_return;
  const int n = cubeParts->GetChildCount();
  const float expValue = cubeObstacleData ? cubeObstacleData->expValue : 0.0f;
  for (int i = 0; i < n && cubeParts && cubeParts->GetChildCount() > 0; ++i) {
    // Child 0 is taken each time because reparenting a part removes it from cubeParts and the next
    // one moves up. The loop condition tests cubeParts again since it may vanish or empty during a
    // wait.
    const Engine::Ref<Engine::Transform> part = cubeParts->GetChild(0);
    const Engine::Ref<Engine::Transform> target = GunController::I()->GetExpCollectTarget();
    // The waits follow one another and grow with i, so the gaps add up: the first four parts are
    // due at 0, 0.0005, 0.0015 and 0.003 s.
    co_await Engine::WaitForSeconds{static_cast<float>(i) * PART_STAGGER_SECONDS};
    if (!part) continue;
    // Without a target the part would fly to the world origin; the experience is still the player's.
    if (!target) {
      // Detaching takes the part out of cubeParts at once, so child 0 is the next part even if the
      // destruction takes effect later.
      part->SetParent(nullptr, true);
      GunController::I()->IncreaseTotalExp(expValue);
      Engine::Destroy(part->GetGameObject());
      continue;
    }
    // A flying part no longer moves by physics: its body would fight the tween.
    if (auto* body = part->GetGameObject()->GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(true);
    part->SetParent(target.Get(), true);
    Engine::Tweens::LocalMove(part, {0, 0, 0}, collectTime).SetEase(Engine::Ease::OutQuad).OnComplete([part, expValue] {
      GunController::I()->IncreaseTotalExp(expValue);
      if (!part) return;
      // With cubePartScaleNormalizer above 1 the shrink outlasts the flight, so it is ended before
      // its target is destroyed.
      Engine::Tweens::Kill(part);
      Engine::Destroy(part->GetGameObject());
    });
    Engine::Tweens::Scale(part, 0.0f, collectTime * cubePartScaleNormalizer).SetEase(Engine::Ease::OutQuad);
  }
}
