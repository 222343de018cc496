#pragma once
// PhysicsWorld: the engine subsystem that runs Bullet. Each fixed step, in this order:
//   1. sync    transforms moved by code (change stamp differs) are pushed into Bullet; layer changes
//              are picked up
//   2. step    Bullet advances by Time::FixedDeltaTime()
//   3. write   dynamic bodies that moved write their pose back to their transforms
//   4. gather  touching pairs are read from Bullet's contact manifolds; parts that moved further than
//              their own size since the last step are swept, so that thin triggers are not skipped
//   5. diff    against the previous step's pairs: Enter, Stay, Exit
//   6. deliver OnTrigger*/OnCollision* to every component of both objects
// Callbacks may destroy, disable or clone anything: pairs are collected before delivery, and a collider
// that leaves the world sends its Exits at once, while it still exists. Steady-state steps reuse their
// buffers.
//
// Which pairs meet: two colliders on different objects whose layers collide in Engine::Layers, where
// either is a trigger (bodies or not) or either belongs to a dynamic Rigidbody.

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/collision.h"

namespace Engine {

class Collider;
class Rigidbody;
struct PhysicsImpl;

enum class QueryTriggers {
  UseGlobal,  ///< as PhysicsSettings::queriesHitTriggers says
  Ignore,
  Collide,
};

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  /// Shapes closer than this (world units) count as touching.
  float contactOffset = 0.01f;
  /// A part that moves further than this in one step was teleported, and is not swept along the way.
  float maxSweepDistance = 5.0f;
};

/// Where the last fixed step spent its time, and what it saw.
struct PhysicsStepStats {
  double syncSeconds = 0;
  double simulateSeconds = 0;  ///< Bullet's stepSimulation alone
  double contactSeconds = 0;   ///< write-back, gather, sweeps and diff
  double deliverSeconds = 0;
  int objects = 0;  ///< Bullet objects in the world
  int pairs = 0;    ///< touching pairs after the step
  /// Pairs Bullet's broadphase holds after the step: the candidates of the narrow phase and the sweeps.
  int broadphasePairs = 0;
  int sweeps = 0;   ///< parts swept because they moved fast
  /// Swept parts that searched the broadphase themselves: solid ones moved by code, and bodies a force
  /// took off their predicted course. The others find their candidates among Bullet's own pairs.
  int sweepQueries = 0;
};

class PhysicsWorld final : public Subsystem {
 public:
  /// Every layer but "Ignore Raycast".
  static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);

  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The running world's physics (made on first use).
  static PhysicsWorld& Current() { return World::Current().GetSubsystem<PhysicsWorld>(); }

  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& GetSettings() const { return settings; }

  /// First collider along the ray within `maxDistance`; `direction` need not be unit length.
  /// Positions are those of the last fixed step (or of creation); SyncTransforms() brings them up to date.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Pushes transforms moved by code into Bullet now instead of at the next fixed step (which still
  /// sweeps the whole move since the step before).
  void SyncTransforms();

  /// Colliders touching `collider` now (both sides of every pair after the last step).
  int TouchingCount(const Collider& collider) const;
  const PhysicsStepStats& GetLastStepStats() const { return stats; }

  void FixedStep() override;

  // Called by the components themselves.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  /// Rebuilds the Bullet objects of `object` after a shape, trigger or body setting changed.
  void Rebuild(GameObject& object);

 private:
  friend class Rigidbody;
  PhysicsSettings settings;  // before impl, which reads it while being built
  PhysicsStepStats stats;
  std::unique_ptr<PhysicsImpl> impl;
};

}  // namespace Engine
