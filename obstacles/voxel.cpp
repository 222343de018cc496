#include "obstacles/voxel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/level_generator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "feedback/vfx_manager.h"
#include "obstacles/voxel_obstacle_generator.h"
#include "shooting/gun_controller.h"

REFLECT_TYPE(Voxel) {
  type.Field("voxelData", &Voxel::voxelData)
      .Method("MoveToConveyor", &Voxel::MoveToConveyor)
      .Method("TransportableFinished", &Voxel::TransportableFinished);
}

namespace {

constexpr const char* GROUND_LAYER = "Ground";
constexpr const char* PLAYER_LAYER = "Player";
constexpr const char* DESTROYER_LAYER = "VoxelDestroyer";
constexpr const char* IGNORE_PROJECTILE_LAYER = "IgnoreProjectile";
constexpr const char* GROUND_HIT_VFX = "VoxelGroundHit";

bool OnLayer(const Engine::GameObject* object, const char* layer) {
  return object && object->GetLayer() == Engine::Layers::NameToLayer(layer);
}

}  // namespace

void Voxel::Awake() {
  // The builders set data and health right after cloning, before the first frame: the label must be
  // known by then.
  Engine::Transform* self = GetTransform();
  if (!healthCanvas && self->GetChildCount() > 0) healthCanvas = self->GetChild(0)->GetGameObject();
  if (!healthText && healthCanvas && healthCanvas->GetTransform()->GetChildCount() > 0)
    healthText = healthCanvas->GetTransform()->GetChild(0)->GetGameObject();
  if (!rb) rb = GetComponent<Engine::Rigidbody>();
  if (!boxCollider) boxCollider = GetComponent<Engine::BoxCollider>();
  if (!transportableElement) transportableElement = GetComponent<Corvale::Conveyor::TransportableElement>();
  if (transportableElement) transportableElement->SetEnabled(false);
}

bool Voxel::HasParts() {
  if (!voxelGroup) voxelGroup = GetComponentInParent<VoxelGroup>();
  const char* missing = !voxelGroup             ? "a VoxelGroup on itself or above it"
                        : !rb                   ? "a Rigidbody"
                        : !boxCollider          ? "a BoxCollider"
                        : !transportableElement ? "a TransportableElement"
                                                : nullptr;
  if (!missing) return true;
  Engine::Log::Warning("voxel block '{}' lacks {}; it is left out of the level", GetGameObject()->GetName(), missing);
  Engine::Destroy(GetGameObject());
  return false;
}

void Voxel::Start() {
  if (!HasParts()) return;
  rb->SetIsKinematic(true);
  using C = Engine::RigidbodyConstraints;
  rb->SetConstraints(C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation);
  boxCollider->SetMaterial(voxelGroup->voxelPhysicMaterial.Get());
  minForce = voxelGroup->minForce;
  maxForce = voxelGroup->maxForce;
  depthForce = voxelGroup->depthForce;
  moveToConveyorDelay = voxelGroup->moveToConveyorDelay;
  voxelVerticalPositionLimit = voxelGroup->voxelVerticalPositionLimit;
  if (GetComponentInParent<VoxelObstacleGenerator>()) {
    // A generated wall without block kinds leaves its blocks of the group's kind. Taken now: by the time
    // a block has ridden the belt its wall may be long gone.
    if (!voxelData) voxelData = voxelGroup->voxelData;
    return;
  }
  if (voxelGroup->isVoxelDataSetEnabled) {
    HealthTextEnabled(true);
    SetVoxelHealth();
    SetHealthText(false);
  } else {
    voxelData = voxelGroup->voxelData;
  }
}

void Voxel::SetVoxelMaterial(Engine::Material* material) {
  if (auto* renderer = GetComponent<Engine::MeshRenderer>()) renderer->SetSharedMaterial(material);
}

void Voxel::SetVoxelHealth() { voxelHealth = voxelData ? voxelData->voxelHealth : 0; }

void Voxel::SetHealthText(bool isAnimated) {
  if (healthText)
    if (auto* label = healthText->GetComponent<Engine::TextMesh>()) label->SetText(std::to_string(voxelHealth));
  if (isAnimated) HealthTextPunchAnim(HEALTH_PUNCH_SECONDS);
}

void Voxel::HealthTextEnabled(bool status) {
  if (healthCanvas) healthCanvas->SetActive(status);
}

void Voxel::HealthTextPunchAnim(float animTime) {
  if (!healthCanvas) return;
  Engine::Transform* canvas = healthCanvas->GetTransform();
  canvas->SetLocalScale({1, 1, 1});
  Engine::Tweens::Kill(canvas);
  const Engine::Ref<Engine::Transform> canvasRef = canvas;
  Engine::Tweens::PunchScale(canvas, glm::vec3(0.1f), animTime, {.vibrato = 1, .elasticity = 1})
      .OnComplete([canvasRef] {
        if (canvasRef) canvasRef->SetLocalScale({1, 1, 1});
      });
}

void Voxel::TakeDamage(int damage) {
  // Two shots can land in the same step; only the first one knocks the block out.
  if (isCollectEnabled) return;
  voxelHealth -= damage;
  if (voxelHealth <= 0) {
    voxelHealth = 0;
    HealthTextEnabled(false);
    isCollectEnabled = true;
    if (onVoxelBroken.HasHandlers()) onVoxelBroken.Raise();
    FreeAbove();
    DropVoxel();
    Invoke("MoveToConveyor", moveToConveyorDelay);
    if (voxelGroup && voxelGroup->GetVoxelCount() == 0) Engine::Destroy(voxelGroup->GetGameObject());
  }
  SetHealthText(true);
}

bool Voxel::Raycast(glm::vec3 origin, glm::vec3 direction, Engine::RaycastHit& hit) const {
  auto& physics = Engine::PhysicsWorld::Current();
  // The physics tests every collider along the whole ray, however near the first hit: a wall's neighbour
  // touches, so a ray of a block and a half finds it, and only a block with nothing next to it pays for
  // the long one. The first hit is the same either way.
  const float near = NEAR_RAY_BLOCKS * (TopOffset() - BottomOffset());
  if (near > 0 && physics.Raycast(origin, direction, hit, near, Engine::PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                                  Engine::QueryTriggers::Ignore))
    return true;
  return physics.Raycast(origin, direction, hit, RAY_LENGTH, Engine::PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                         Engine::QueryTriggers::Ignore);
}

void Voxel::ThrowRay(glm::vec3 direction) {
  glm::vec3 origin = GetTransform()->GetPosition();
  // The ray starts inside the block itself; its own collider is stepped over.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Engine::RaycastHit hit;
    if (!Raycast(origin, direction, hit)) return;
    if (hit.collider->GetGameObject() == GetGameObject()) {
      origin = hit.point + direction * 1e-3f;
      continue;
    }
    if (auto* above = hit.collider->GetGameObject()->GetComponent<Voxel>()) above->PhyscsEnabled();
    return;
  }
}

void Voxel::SetWallPlace(VoxelObstacleGenerator* wall, int slice, int row, int column) {
  wallPlace = {wall, slice, row, column};
}

void Voxel::FreeAbove() {
  VoxelObstacleGenerator* wall = wallPlace.wall.Get();
  if (!wall) {
    ThrowRay(GetTransform()->GetUp());
    return;
  }
  // A column keeps its order as it settles, so the grid says what a ray up would meet first; blocks
  // already shot out are passed over, as a ray passes on through them.
  for (int r = wallPlace.row + 1; r < wall->height; ++r)
    if (Voxel* above = wall->GetBlock(wallPlace.slice, r, wallPlace.column); above && !above->isCollectEnabled) {
      above->PhyscsEnabled();
      return;
    }
}

void Voxel::PhyscsEnabled() {
  if (!rb) return;
  settling = true;
  FindSupport();
  FreeAbove();
}

void Voxel::FindSupport() {
  support = nullptr;
  restsOnBlock = false;
  supportHeight = -std::numeric_limits<float>::infinity();
  if (VoxelObstacleGenerator* wall = wallPlace.wall.Get()) {
    const glm::vec3 at = GetTransform()->GetPosition();
    for (int r = wallPlace.row - 1; r >= 0; --r) {
      Voxel* below = wall->GetBlock(wallPlace.slice, r, wallPlace.column);
      // A block shot out from under this one holds it up until it has slid out.
      if (below && (!below->isCollectEnabled || below->Covers(at))) {
        support = below;
        restsOnBlock = true;
        return;
      }
    }
  }
  FindSupportByRay();
}

bool Voxel::Covers(glm::vec3 point) const {
  if (!boxCollider) return false;
  const Engine::Transform* self = GetTransform();
  point.y = self->GetPosition().y;
  const glm::vec3 local = self->InverseTransformPoint(point) - boxCollider->GetCenter();
  const glm::vec3 half = glm::abs(boxCollider->GetSize()) * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
}

void Voxel::FindSupportByRay() {
  // From the centre: a ray does not meet the collider it starts in (and one starting just above a
  // surface can slip past it).
  glm::vec3 origin = GetTransform()->GetPosition();
  for (int attempt = 0; attempt < SUPPORT_RAY_ATTEMPTS; ++attempt) {
    Engine::RaycastHit hit;
    if (!Raycast(origin, {0, -1, 0}, hit)) return;
    Voxel* below = hit.collider->GetGameObject()->GetComponent<Voxel>();
    if (!below) {
      supportHeight = hit.point.y - BottomOffset();
      return;
    }
    if (below != this) {
      // A block shot out from under this one holds it up until it has slid out.
      support = below;
      restsOnBlock = true;
      return;
    }
    origin.y = below->GetTransform()->GetPosition().y;
  }
}

float Voxel::TopOffset() const {
  if (!boxCollider) return 0;
  const float scale = std::abs(GetTransform()->GetLossyScale().y);
  return (boxCollider->GetCenter().y + std::abs(boxCollider->GetSize().y) * 0.5f) * scale;
}

float Voxel::BottomOffset() const {
  if (!boxCollider) return 0;
  const float scale = std::abs(GetTransform()->GetLossyScale().y);
  return (boxCollider->GetCenter().y - std::abs(boxCollider->GetSize().y) * 0.5f) * scale;
}

float Voxel::RestHeight() const {
  const float onSupport =
      support ? support->GetTransform()->GetPosition().y + support->TopOffset() - BottomOffset() : supportHeight;
  return std::max(onSupport, voxelVerticalPositionLimit);
}

void Voxel::FixedUpdate() {
  if (settling && !isCollectEnabled) ClampPosition();
}

void Voxel::ClampPosition() {
  // A block below that is leaving (shot out) holds this one only while it is still underneath; one that
  // has gone holds nothing.
  if (restsOnBlock && (!support || support->isCollectEnabled)) FindSupport();
  Engine::Transform* self = GetTransform();
  glm::vec3 at = self->GetPosition();
  const float dt = Engine::Time::FixedDeltaTime();
  fallSpeed += -Engine::PhysicsWorld::Current().GetSettings().gravity.y * dt;
  at.y -= fallSpeed * dt;
  const float rest = RestHeight();
  if (at.y <= rest) {
    at.y = rest;
    // Resting on a block that still falls, it falls with it; on one sliding out from under it, it waits;
    // on anything else it has settled.
    const bool carried = support && support->settling;
    fallSpeed = carried ? support->fallSpeed : 0;
    settling = carried || (support && support->isCollectEnabled);
  }
  self->SetPosition(at);
}

void Voxel::DropVoxel() {
  GetGameObject()->SetLayer(Engine::Layers::NameToLayer(IGNORE_PROJECTILE_LAYER));
  if (rb) {
    rb->SetIsKinematic(false);
    rb->SetConstraints(Engine::RigidbodyConstraints::None);
    // A block shot while settling keeps its fall.
    glm::vec3 velocity = rb->GetVelocity();
    if (settling) velocity.y = -fallSpeed;
    settling = false;
    const int r = maxForce > minForce ? Engine::Random::Range(minForce, maxForce) : minForce;
    velocity.z = -static_cast<float>(r) - 1.5f * depthForce;
    rb->SetVelocity(velocity);
  }
  GetTransform()->SetParent(LevelGenerator::I()->levelParent.Get(), true);
}

void Voxel::MoveToConveyor() {
  // Kinematic before the jump starts, so the jump does not fight the fall that dropped it.
  if (rb) rb->SetIsKinematic(true);
  // It stays under the level's parent (where the drop put it), not at the scene's root, so that a block
  // still riding when the level is cleared goes with the level instead of turning up in the next one.
  GetTransform()->SetParent(LevelGenerator::I()->levelParent.Get(), true);
  if (!transportableElement) return;
  transportableElement->SetEnabled(true);
  transportableElement->MoveToConveyor();
}

void Voxel::TransportableFinished() {
  if (experienceGiven) return;
  experienceGiven = true;
  GunController::I()->IncreaseTotalExp(voxelData ? voxelData->expValue : 0.0f);
  Engine::Destroy(GetGameObject());
}

void Voxel::OnCollisionEnter(const Engine::Collision& collision) {
  if (!OnLayer(collision.gameObject, GROUND_LAYER) || collision.contactCount == 0) return;
  VFXManager::I()->CreateVfxOnPosition(GROUND_HIT_VFX, collision.GetContact(0).point);
}

void Voxel::OnTriggerEnter(Engine::Collider* other) {
  if (!other) return;
  if (OnLayer(other->GetGameObject(), DESTROYER_LAYER)) {
    Engine::Destroy(GetGameObject());
    return;
  }
  if (OnLayer(other->GetGameObject(), PLAYER_LAYER) && !OnLayer(GetGameObject(), IGNORE_PROJECTILE_LAYER) && voxelGroup)
    voxelGroup->Bump();
}
