#include "runner/bouncer_back.h"

#include "engine/core/world.h"
#include "runner/movement_controller.h"

REFLECT_TYPE(BouncerBack) {
  type.Field("isDestroyable", &BouncerBack::isDestroyable)
      .Field("bounceCount", &BouncerBack::bounceCount)
      .Range(0, 1000)
      .Field("destroyableObject", &BouncerBack::destroyableObject)
      .Method("PlayerBounceBack", &BouncerBack::PlayerBounceBack);
}

void BouncerBack::PlayerBounceBack() {
  if (bounceCount == 0) return;
  CorvalePackages::StraightRunnerStarterSetup::MovementController::I()->PlayerBounceBackAnim();
  if (!isDestroyable) return;
  --bounceCount;
  if (bounceCount <= 0 && destroyableObject) Engine::Destroy(destroyableObject.Get());
}
