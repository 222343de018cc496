// Trigger projectiles flying through a field of static triggers: the engine's whole fixed step (sync,
// Bullet, contact diff, callbacks) against Bullet's own stepSimulation on the same objects.
//
//   bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Each benchmark reports the time of one fixed step; EngineStep also reports `bulletShare`, the part of
// its own step spent inside stepSimulation, and `overhead` = step / stepSimulation.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int STATIC_TRIGGERS = 500;
constexpr int PROJECTILE_LAYER = 12;
constexpr float STEP = 0.02f;
constexpr float SPEED = 60.0f;
constexpr float FIELD_LENGTH = 200.0f;
constexpr float FIELD_WIDTH = 100.0f;

using Clock = std::chrono::steady_clock;

/// Deterministic spread without a global generator.
float Spread(int index, int salt) {
  uint32_t x = static_cast<uint32_t>(index) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

glm::vec3 TriggerPosition(int i) {
  // 20 rows across the road, 25 along it: a gate every 8 units.
  return {(static_cast<float>(i % 20) + 0.5f) * (FIELD_WIDTH / 20) - FIELD_WIDTH / 2, 0, (i / 20) * 8.0f + 4.0f};
}
glm::vec3 ProjectileStart(int i) {
  return {(Spread(i, 1) - 0.5f) * FIELD_WIDTH, (Spread(i, 2) - 0.5f) * 1.5f, Spread(i, 3) * FIELD_LENGTH};
}
float Advance(float z) {
  z += SPEED * STEP;
  return z > FIELD_LENGTH ? z - FIELD_LENGTH : z;
}

class HitCounter : public Engine::Component {
 public:
  int hits = 0;
  void OnTriggerEnter(Engine::Collider*) override { ++hits; }
};

void EngineStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  Engine::Layers::Reset();
  Engine::Layers::SetCollide(PROJECTILE_LAYER, PROJECTILE_LAYER, false);
  auto world = std::make_unique<Engine::World>();
  Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Get();
  // Second argument 0: no sweeps, to show what they cost (thin triggers are then missed).
  if (state.range(1) == 0) physics.Configure({.maxSweepDistance = 0});
  for (int i = 0; i < STATIC_TRIGGERS; ++i) {
    Engine::GameObject* gate = Engine::GameObject::Create("gate");
    gate->GetTransform()->SetPosition(TriggerPosition(i));
    auto* box = gate->AddComponent<Engine::BoxCollider>();
    box->SetSize({4, 2, 0.2f});
    box->SetIsTrigger(true);
    gate->AddComponent<HitCounter>();
  }
  std::vector<Engine::Transform*> shots;
  for (int i = 0; i < count; ++i) {
    Engine::GameObject* shot = Engine::GameObject::Create("shot");
    shot->SetLayer(PROJECTILE_LAYER);
    shot->GetTransform()->SetPosition(ProjectileStart(i));
    auto* sphere = shot->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(0.1f);
    sphere->SetIsTrigger(true);
    shot->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    shots.push_back(shot->GetTransform());
  }
  auto move = [&] {
    for (Engine::Transform* shot : shots) {
      glm::vec3 at = shot->GetLocalPosition();
      at.z = Advance(at.z);
      shot->SetLocalPosition(at);
    }
  };
  for (int i = 0; i < 50; ++i) {  // warm the buffers and the pair cache
    move();
    physics.FixedStep();
  }
  double total = 0, simulate = 0, pairs = 0, sweeps = 0;
  for (auto _ : state) {
    move();
    const auto start = Clock::now();
    physics.FixedStep();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    simulate += physics.GetLastStepStats().simulateSeconds;
    pairs += physics.GetLastStepStats().pairs;
    sweeps += physics.GetLastStepStats().sweeps;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["bulletShare"] = simulate / total;
  state.counters["overhead"] = total / simulate;
  state.counters["pairs"] = pairs / steps;
  state.counters["sweeps"] = sweeps / steps;
  state.SetComplexityN(count);
  world.reset();
  Engine::Layers::Reset();
}

/// The same objects in a bare Bullet world: kinematic trigger spheres moved each step, static trigger boxes.
void BulletOnly(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setForceUpdateAllAabbs(false);
  btBoxShape gateShape(btVector3(2, 1, 0.1f));
  btSphereShape shotShape(0.1f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  constexpr int GATES = 1 << 6, SHOTS = 1 << 7;
  auto add = [&](btCollisionShape* shape, const glm::vec3& at, int group, int mask) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(body.get(), group, mask);
    bodies.push_back(std::move(body));
  };
  for (int i = 0; i < STATIC_TRIGGERS; ++i) add(&gateShape, TriggerPosition(i), GATES, SHOTS);
  for (int i = 0; i < count; ++i) add(&shotShape, ProjectileStart(i), SHOTS, GATES);
  auto move = [&] {
    for (size_t i = STATIC_TRIGGERS; i < bodies.size(); ++i) {
      btTransform pose = bodies[i]->getWorldTransform();
      pose.getOrigin().setZ(Advance(pose.getOrigin().z()));
      bodies[i]->setWorldTransform(pose);
      bodies[i]->activate(true);
    }
  };
  for (int i = 0; i < 50; ++i) {
    move();
    world.stepSimulation(STEP, 0, STEP);
  }
  for (auto _ : state) {
    move();
    const auto start = Clock::now();
    world.stepSimulation(STEP, 0, STEP);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetComplexityN(count);
  for (auto& body : bodies) world.removeRigidBody(body.get());
}

}  // namespace

BENCHMARK(EngineStep)
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Args({8000, 1})
    ->Args({8000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BulletOnly)->Arg(500)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();

BENCHMARK_MAIN();
