#include "runner/bouncer_back.h"

#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "runner/movement_controller.h"

namespace {
// Flattened against the hit and bulging sideways, then a few dying wobbles: reads as padding on springs.
constexpr glm::vec3 SQUASH{0.14f, -0.22f, -0.38f};
constexpr float SPRING_SECONDS = 0.5f;
constexpr Engine::Tweens::PunchSettings SPRING_WOBBLE{.vibrato = 6, .elasticity = 0.55f};
}  // namespace

REFLECT_TYPE(BouncerBack) {
  type.Field("isDestroyable", &BouncerBack::isDestroyable)
      .Field("bounceCount", &BouncerBack::bounceCount)
      .Range(0, 1000)
      .Field("destroyableObject", &BouncerBack::destroyableObject)
      .Field("springModel", &BouncerBack::springModel)
      .Method("PlayerBounceBack", &BouncerBack::PlayerBounceBack);
}

void BouncerBack::Awake() {
  if (springModel) restScale = springModel->GetLocalScale();
}

void BouncerBack::PlayerBounceBack() {
  if (bounceCount == 0) return;
  CorvalePackages::StraightRunnerStarterSetup::MovementController::I()->PlayerBounceBackAnim();
  Spring();
  if (!isDestroyable) return;
  --bounceCount;
  if (bounceCount <= 0 && destroyableObject) Engine::Destroy(destroyableObject.Get());
}

void BouncerBack::Spring() {
  if (!springModel) return;
  // A bounce during the last one's wobble starts again from rest, so the squashes never add up.
  Engine::Tweens::Kill(springModel);
  springModel->SetLocalScale(restScale);
  // Linear, so the first swing is the squash itself: an eased start would rush through it in a frame.
  Engine::Tweens::PunchScale(springModel, SQUASH * restScale, SPRING_SECONDS, SPRING_WOBBLE)
      .SetEase(Engine::Ease::Linear);
}
