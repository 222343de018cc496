// Trigger projectiles flying through a field of static triggers: the engine's whole fixed step (sync,
// Bullet, sweeps, contact diff, callbacks) against Bullet's own stepSimulation on the same objects.
//
//   bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Each benchmark reports the time of one fixed step. EngineStep runs projectiles moved by code (Swept),
// the same without sweeps (NotSwept: thin triggers are then missed, which shows what the sweeps cost),
// and dynamic projectiles that Bullet moves (ByVelocity). It also reports `bulletShare`, the part of its
// own step spent inside stepSimulation, `overhead` = step / stepSimulation, the shares of the other
// phases, the swept parts that had to query the broadphase themselves, and heap allocations per step
// (ours and Bullet's). BulletOnly steps bare Bullet, its broadphase pairing once per step as the engine's
// does; EngineOverBullet runs both in turn and reports `ratio`, the engine's time over Bullet's under the
// same machine load. TriggerStream is the game's case: the projectiles hear their contacts and their layer
// pairs with itself, so neighbours in the stream are candidate pairs too; it counts the gates' enter
// events, the projectiles meeting each other (only those that overlap from the start or after the wrap at
// the end of the field), the pairs the broadphase holds, and prints the step's growth from 500 to 8000
// projectiles.

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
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

/// Heap allocations while `countingAllocations` is set, by operator new or by Bullet's allocator.
long allocations = 0;
bool countingAllocations = false;

// Kept out of line: once inlined into a delete, the compiler takes free() for a mismatch with new.
[[gnu::noinline]] void* CountedAlloc(size_t size) {
  if (countingAllocations) ++allocations;
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void CountedFree(void* memory) { std::free(memory); }

/// Counts what one call allocates.
template <class F>
void Counting(F&& run) {
  countingAllocations = true;
  run();
  countingAllocations = false;
}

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

/// Enter events seen by every gate together.
long gateEnters = 0;

class HitCounter : public Engine::Component {
 public:
  void OnTriggerEnter(Engine::Collider*) override { ++gateEnters; }
};

/// Enter events the projectiles heard from each other.
long shotMeetings = 0;

class ShotListener : public Engine::Component {
 public:
  void OnTriggerEnter(Engine::Collider* other) override {
    if (other->GetGameObject()->GetLayer() == PROJECTILE_LAYER) ++shotMeetings;
  }
};

enum class Flight { ByCode, ByCodeUnswept, ByVelocity };
/// Whether the projectiles' layer may pair with itself, as a user's own layers do by default.
enum class SelfPairs { Off, On };

/// The engine's world with the gates and `count` projectiles.
class EngineScene {
 public:
  EngineScene(int count, Flight how, SelfPairs selfPairs = SelfPairs::Off) : flight(how) {
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    Engine::Layers::Reset();
    Engine::Layers::SetCollide(PROJECTILE_LAYER, PROJECTILE_LAYER, selfPairs == SelfPairs::On);
    world = std::make_unique<Engine::World>();
    physics = &Engine::PhysicsWorld::Current();
    if (flight == Flight::ByCodeUnswept) physics->Configure({.maxSweepDistance = 0});
    for (int i = 0; i < STATIC_TRIGGERS; ++i) {
      Engine::GameObject* gate = Engine::GameObject::Create("gate");
      gate->GetTransform()->SetPosition(TriggerPosition(i));
      auto* box = gate->AddComponent<Engine::BoxCollider>();
      box->SetSize({4, 2, 0.2f});
      box->SetIsTrigger(true);
      gate->AddComponent<HitCounter>();
    }
    for (int i = 0; i < count; ++i) {
      Engine::GameObject* shot = Engine::GameObject::Create("shot");
      shot->SetLayer(PROJECTILE_LAYER);
      shot->GetTransform()->SetPosition(ProjectileStart(i));
      auto* sphere = shot->AddComponent<Engine::SphereCollider>();
      sphere->SetRadius(0.1f);
      sphere->SetIsTrigger(true);
      if (selfPairs == SelfPairs::On) shot->AddComponent<ShotListener>();
      auto* body = shot->AddComponent<Engine::Rigidbody>();
      if (flight == Flight::ByVelocity) {
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, SPEED});
      } else {
        body->SetIsKinematic(true);
      }
      shots.push_back(shot->GetTransform());
    }
    for (int i = 0; i < 50; ++i) Step();  // warm the buffers and the pair cache
  }
  ~EngineScene() {
    world.reset();
    Engine::Layers::Reset();
  }

  /// Moves the projectiles and runs one fixed step; the step's seconds.
  double Step() {
    for (Engine::Transform* shot : shots) {
      glm::vec3 at = shot->GetLocalPosition();
      // Bullet flies the dynamic ones; past the end of the field they are put back at its start.
      if (flight != Flight::ByVelocity)
        at.z = Advance(at.z);
      else if (at.z > FIELD_LENGTH)
        at.z -= FIELD_LENGTH;
      else
        continue;
      shot->SetLocalPosition(at);
    }
    const auto start = Clock::now();
    Counting([&] { physics->FixedStep(); });
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  Engine::PhysicsWorld* physics = nullptr;

 private:
  Flight flight;
  std::unique_ptr<Engine::World> world;
  std::vector<Engine::Transform*> shots;
};

/// The same objects in a bare Bullet world: kinematic trigger spheres moved each step, static trigger boxes.
class BulletScene {
 public:
  explicit BulletScene(int count) : world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setForceUpdateAllAabbs(false);
    broadphase.m_deferedcollide = true;
    constexpr int GATES = 1 << 6, SHOTS = 1 << 7;
    for (int i = 0; i < STATIC_TRIGGERS; ++i) Add(&gateShape, TriggerPosition(i), GATES, SHOTS);
    for (int i = 0; i < count; ++i) Add(&shotShape, ProjectileStart(i), SHOTS, GATES);
    for (int i = 0; i < 50; ++i) Step();
  }
  ~BulletScene() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  double Step() {
    for (size_t i = STATIC_TRIGGERS; i < bodies.size(); ++i) {
      btTransform pose = bodies[i]->getWorldTransform();
      pose.getOrigin().setZ(Advance(pose.getOrigin().z()));
      bodies[i]->setWorldTransform(pose);
      bodies[i]->activate(true);
    }
    const auto start = Clock::now();
    Counting([&] { world.stepSimulation(STEP, 0, STEP); });
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  void Add(btCollisionShape* shape, const glm::vec3& at, int group, int mask) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(body.get(), group, mask);
    bodies.push_back(std::move(body));
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape gateShape{btVector3(2, 1, 0.1f)};
  btSphereShape shotShape{0.1f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void EngineStep(benchmark::State& state, Flight flight) {
  const int count = static_cast<int>(state.range(0));
  EngineScene scene(count, flight);
  double total = 0, simulate = 0, sync = 0, contacts = 0, deliver = 0, pairs = 0, sweeps = 0, queries = 0;
  allocations = 0;
  for (auto _ : state) {
    const double seconds = scene.Step();
    state.SetIterationTime(seconds);
    total += seconds;
    const Engine::PhysicsStepStats& last = scene.physics->GetLastStepStats();
    simulate += last.simulateSeconds;
    sync += last.syncSeconds;
    contacts += last.contactSeconds;
    deliver += last.deliverSeconds;
    pairs += last.pairs;
    sweeps += last.sweeps;
    queries += last.sweepQueries;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["bulletShare"] = simulate / total;
  state.counters["overhead"] = total / simulate;
  state.counters["syncShare"] = sync / total;
  state.counters["contactShare"] = contacts / total;
  state.counters["deliverShare"] = deliver / total;
  state.counters["pairs"] = pairs / steps;
  state.counters["sweeps"] = sweeps / steps;
  state.counters["queries"] = queries / steps;
  state.counters["allocs"] = static_cast<double>(allocations) / steps;
  state.SetComplexityN(count);
}

void BulletOnly(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BulletScene scene(count);
  allocations = 0;
  for (auto _ : state) state.SetIterationTime(scene.Step());
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetComplexityN(count);
}

/// The engine's swept step and bare Bullet's in turn, so that both see the same machine: `ratio` is
/// the engine's time over Bullet's. The time reported is the engine's.
void EngineOverBullet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EngineScene engine(count, Flight::ByCode);
  BulletScene bullet(count);
  double engineSeconds = 0, bulletSeconds = 0;
  for (auto _ : state) {
    const double seconds = engine.Step();
    engineSeconds += seconds;
    bulletSeconds += bullet.Step();
    state.SetIterationTime(seconds);
  }
  state.counters["ratio"] = engineSeconds / bulletSeconds;
  state.SetComplexityN(count);
}

/// The stream the game makes: projectiles moved by code along +z, on a layer that pairs with itself, through
/// the grid of gates. Reports the step and the gates' enter events per step; main prints the growth.
void TriggerStream(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EngineScene scene(count, Flight::ByCode, SelfPairs::On);
  double pairs = 0, candidates = 0;
  gateEnters = 0;
  shotMeetings = 0;
  for (auto _ : state) {
    state.SetIterationTime(scene.Step());
    pairs += scene.physics->GetLastStepStats().pairs;
    candidates += scene.physics->GetLastStepStats().broadphasePairs;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["entersPerStep"] = static_cast<double>(gateEnters) / steps;
  state.counters["shotMeetings"] = static_cast<double>(shotMeetings) / steps;
  state.counters["pairs"] = pairs / steps;
  state.counters["candidates"] = candidates / steps;
}

/// The usual table, then TriggerStream's growth from the smallest to the largest load beside its goal
/// (medians when repetitions are asked for).
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (name.rfind("TriggerStream/", 0) != 0) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const int load = std::stoi(name.substr(name.find('/') + 1));
      (median ? medians : singles)[load] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto& times = medians.empty() ? singles : medians;
    if (times.size() < 2) return;
    const auto& [smallLoad, smallTime] = *times.begin();
    const auto& [largeLoad, largeTime] = *times.rbegin();
    GetOutputStream() << "TriggerStream growth " << smallLoad << " -> " << largeLoad
                      << " projectiles: " << largeTime / smallTime << "x for " << largeLoad / smallLoad
                      << "x the load (goal: <= 14x)\n";
  }

 private:
  std::map<int, double> medians, singles;
};

}  // namespace

void* operator new(size_t size) {
  if (void* memory = CountedAlloc(size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { CountedFree(memory); }
void operator delete(void* memory, size_t) noexcept { CountedFree(memory); }

// The loads every case runs at, timed by the case itself.
void AtLoads(benchmark::internal::Benchmark* bench) {
  bench->Arg(500)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity();
}

BENCHMARK_CAPTURE(EngineStep, Swept, Flight::ByCode)->Apply(AtLoads);
BENCHMARK_CAPTURE(EngineStep, NotSwept, Flight::ByCodeUnswept)->Apply(AtLoads);
BENCHMARK_CAPTURE(EngineStep, ByVelocity, Flight::ByVelocity)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BulletOnly)->Apply(AtLoads);
BENCHMARK(EngineOverBullet)->Arg(500)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerStream)->Arg(500)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
