#include "obstacles/saw.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "runner/movement_controller.h"

REFLECT_TYPE(Saw) { type.Field("hitCount", &Saw::hitCount); }

namespace {

constexpr const char* PLAYER_LAYER = "Player";

}  // namespace

void Saw::OnTriggerEnter(Engine::Collider* other) {
  if (!other || other->GetGameObject()->GetLayer() != Engine::Layers::NameToLayer(PLAYER_LAYER)) return;
  CorvalePackages::StraightRunnerStarterSetup::MovementController::I()->PlayerBounceBackAnim();
  hitCount -= 1;
  if (hitCount > 0) return;
  // The blade sits under its fixture (stand, guards); a blade placed on its own has no fixture, and then
  // only the blade goes rather than whatever happens to be its parent's parent.
  Engine::Transform* parent = GetTransform()->GetParent();
  Engine::Destroy(parent ? parent->GetGameObject() : GetGameObject());
}
