#pragma once
// Voxel: one block of a voxel wall. Each shot lowers its health; at zero it falls out of the wall with
// a kick towards the player, frees the blocks resting on it (which settle, never below the group's height
// limit, and stay shootable), and a moment later jumps onto the conveyor. A settling block falls under
// gravity straight down its column onto what it rests on, moved by its own code with its body kinematic:
// a wall's columns are held to vertical movement anyway, and a stack of bodies resting on each other
// would cost the physics most of a frame while a wall crumbles. Carried to the end, it gives
// the gun its kind's experience, once. Touching the runner while still in the wall bumps the runner back
// through its group. Its conveyor element stays switched off until the block's own jump, so neither the
// gun drawing level with the wall nor the runner touching it puts a block still in the wall on the belt.

#include "conveyor/i_transportation_finished_listener.h"
#include "conveyor/transportable_element.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/text_mesh.h"
#include "obstacles/voxel_data.h"
#include "obstacles/voxel_group.h"
#include "shooting/i_shootable.h"

class VoxelObstacleGenerator;

class Voxel : public Engine::Component,
              public Corvale::CorvaleShootSystem::IShootable,
              public Corvale::Conveyor::ITransportationFinishedListener {
 public:
  /// Raised by any block for each one knocked out of its wall (the run report counts them).
  static inline Engine::WorldEvent<> onVoxelBroken;

  Engine::Ref<VoxelData> voxelData;

  void TakeDamage(int damage) override;
  /// Gives the block's renderer `material` as its shared material, so blocks of one material draw together.
  void SetVoxelMaterial(Engine::Material* material);
  void SetVoxelData(VoxelData* data) { voxelData = data; }
  void SetVoxelHealth();
  void SetHealthText(bool isAnimated);
  void HealthTextEnabled(bool status);
  /// Lets the block fall down its column and frees the block above it.
  void PhyscsEnabled();
  int GetVoxelHealth() const { return voxelHealth; }
  /// Set once the block has been shot out of the wall.
  bool IsCollectEnabled() const { return isCollectEnabled; }
  /// The label's object, first child of the health canvas.
  Engine::GameObject* GetHealthText() const { return healthText.Get(); }
  /// The conveyor has carried the block to its end.
  void TransportableFinished() override;
  /// Places a generated block in its wall's grid: it then finds the blocks of its column there, where a
  /// block placed by hand finds them by rays.
  void SetWallPlace(VoxelObstacleGenerator* wall, int slice, int row, int column);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider* other) override;

  REFLECTED(Voxel);

 private:
  static constexpr float HEALTH_PUNCH_SECONDS = 0.15f;
  static constexpr float RAY_LENGTH = 2000;
  /// Block heights a ray looks first, before it looks all the way.
  static constexpr float NEAR_RAY_BLOCKS = 1.5f;
  /// How many colliders a ray for what the block rests on may step over (its own among them).
  static constexpr int SUPPORT_RAY_ATTEMPTS = 8;

  /// Where a generated block stands in its wall's grid; `wall` is none for a block placed by hand.
  struct WallPlace {
    Engine::Ref<VoxelObstacleGenerator> wall;
    int slice = 0, row = 0, column = 0;
  };

  void MoveToConveyor();
  void DropVoxel();
  /// Frees the first block above that is still in the wall: from the wall's grid, or by a ray.
  void FreeAbove();
  void ThrowRay(glm::vec3 direction);
  /// The first solid collider along the ray from `origin`, at most RAY_LENGTH away.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, Engine::RaycastHit& hit) const;
  /// One step of the fall: gravity, then the block comes to rest on its support, never below the limit.
  void ClampPosition();
  /// Finds what the block rests on: the first block straight down (one shot out holds it until it has
  /// slid out from under it), or else the height of whatever else lies there.
  void FindSupport();
  /// FindSupport for a block without a grid: the first collider straight down.
  void FindSupportByRay();
  /// Whether the vertical line through `point` passes through the block's box.
  bool Covers(glm::vec3 point) const;
  /// Height of the block's origin when it rests on its support (or the floor), never below the limit.
  float RestHeight() const;
  /// Offsets of the collider's top and bottom from the block's origin, in world units.
  float TopOffset() const;
  float BottomOffset() const;
  void HealthTextPunchAnim(float animTime);
  /// False (with a warning) when the block lacks a part it cannot work without; it then goes.
  bool HasParts();

  WallPlace wallPlace;
  /// The label's object, first child of the health canvas; found on set-up.
  Engine::Ref<Engine::GameObject> healthText;
  int voxelHealth = 0;
  // Copied from the group on the first frame.
  int minForce = 0;
  int maxForce = 0;
  float depthForce = 0;
  float moveToConveyorDelay = 0;
  float voxelVerticalPositionLimit = 0;
  bool isCollectEnabled = false;
  // Found on set-up.
  Engine::Ref<Engine::Rigidbody> rb;
  Engine::Ref<Engine::BoxCollider> boxCollider;
  /// The first child, holding the label.
  Engine::Ref<Engine::GameObject> healthCanvas;
  Engine::Ref<Corvale::Conveyor::TransportableElement> transportableElement;
  Engine::Ref<VoxelGroup> voxelGroup;

  bool experienceGiven = false;
  /// Falling down its column (or riding on a falling block below).
  bool settling = false;
  /// Downward speed while settling.
  float fallSpeed = 0;
  /// The block it rests on; none when it rests on supportHeight.
  Engine::Ref<Voxel> support;
  bool restsOnBlock = false;
  /// Where the origin rests without a block below (the height of what else lies there).
  float supportHeight = 0;
};
