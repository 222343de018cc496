/*
 * Yaws a road piece by the sign of its amount and hands that amount to the shared movement
 * controller on each stay event from the player; the exit event resets the speed.
 */
#include "runner/speed_changer_road.h"

#include "core/keys.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "runner/movement_controller.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

REFLECT_TYPE(SpeedChangerRoad) {
  type.Field("addSpeedAmount", &SpeedChangerRoad::addSpeedAmount).Method("SetRoad", &SpeedChangerRoad::SetRoad);
}

void SpeedChangerRoad::Awake() { SetRoad(); }

// Reads the amount only when called, so code that changes addSpeedAmount after Awake must call
// this again.
void SpeedChangerRoad::SetRoad() { GetTransform()->SetEulerAngles(addSpeedAmount < 0 ? speedDownRot : speedUpRot); }

void SpeedChangerRoad::OnTriggerStay(Engine::Collider* other) {
  if (other->GetGameObject()->CompareTag(Keys::TAG_PLAYER))
    MovementController::I()->IncreaseSpeed(static_cast<float>(addSpeedAmount));
}

void SpeedChangerRoad::OnTriggerExit(Engine::Collider* other) {
  if (other->GetGameObject()->CompareTag(Keys::TAG_PLAYER)) MovementController::I()->ResetMovementSpeed();
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
