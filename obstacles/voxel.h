#pragma once
// Voxel: one block of a voxel wall. Each shot lowers its health; at zero it falls out of the wall with
// a kick towards the player, frees the blocks resting on it (which settle, never below the group's height
// limit, and stay shootable), and a moment later jumps onto the conveyor. Carried to the end, it gives
// the gun its kind's experience, once. Touching the runner while still in the wall bumps the runner back
// through its group.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/text_mesh.h"
#include "obstacles/voxel_data.h"
#include "obstacles/voxel_group.h"
#include "shooting/i_shootable.h"

class Voxel : public Engine::Component, public Corvale::CorvaleShootSystem::IShootable {
 public:
  Engine::Ref<VoxelData> voxelData;
  /// The label's object, first child of the health canvas; found on set-up.
  Engine::Ref<Engine::GameObject> healthText;
  int voxelHealth = 0;
  int minForce = 0;
  int maxForce = 0;
  float depthForce = 0;
  float moveToConveyorDelay = 0;
  float voxelVerticalPositionLimit = 0;
  /// Set once the block has been shot out of the wall.
  bool isCollectEnabled = false;
  Engine::Ref<Engine::Rigidbody> rb;
  Engine::Ref<Engine::BoxCollider> boxCollider;
  /// The first child, holding the label; found on set-up.
  Engine::Ref<Engine::GameObject> healthCanvas;
  Engine::Ref<VoxelGroup> voxelGroup;

  void TakeDamage(int damage) override;
  /// Gives the block's renderer `material` as its shared material, so blocks of one material draw together.
  void SetVoxelMaterial(Engine::Material* material);
  void SetVoxelData(VoxelData* data) { voxelData = data; }
  void SetVoxelHealth();
  void SetHealthText(bool isAnimated);
  void HealthTextEnabled(bool status);
  /// Lets the block fall (still held to vertical movement) and frees the block above it.
  void PhyscsEnabled();
  /// The conveyor has carried the block to its end.
  void TransportableFinished();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(Voxel);

 private:
  static constexpr float HEALTH_PUNCH_SECONDS = 0.15f;
  static constexpr float RAY_LENGTH = 2000;
  static constexpr float HEIGHT_LIMIT_SLACK = 0.005f;

  void MoveToConveyor();
  void DropVoxel();
  void ThrowRay(glm::vec3 direction);
  void ClampPosition();
  void HealthTextPunchAnim(float animTime);
  /// False (with a warning) when the block lacks a part it cannot work without; it then goes.
  bool HasParts();

  bool experienceGiven = false;
};
