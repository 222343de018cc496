// A shipped voxel wall at 20 x 10 x 3 (600 blocks): what it costs standing, and while it loses 100 blocks
// in one second (shot out from the bottom of the front slice, so whole columns settle as they go). The
// counters give the wall's batches (one GL draw call each) against its materials, and the median game
// step per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "obstacles/voxel.h"
#include "obstacles/voxel_obstacle_generator.h"

namespace {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr int BLOCKS_LOST_PER_SECOND = 100;
constexpr int WALL_MATERIALS = 3;

// The wall in a scene of its own: the camera that sees it, the road it stands on and the effect its
// falling blocks raise.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 6, -14], "rotation": [15, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "Road", "layer": "Ground", "position": [0, -0.1, 0], "scale": [40, 0.2, 80],
   "components": [{"type": "BoxCollider"}]},
  {"name": "VFXManager", "components": [{"type": "VFXManager", "vfxList": [
    {"vfxId": "VoxelGroundHit", "vfxPrefab": {"template": "templates/vfx/voxel_ground_hit.template.json"}}]}]},
  {"template": "templates/obstacles/voxel/voxel_wall.template.json", "name": "Wall",
   "overrides": [{"component": "VoxelObstacleGenerator", "width": 20, "height": 10, "depth": 3}]}
]})";

struct WallScene {
  std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
  VoxelObstacleGenerator* wall = nullptr;
  int lost = 0;
  double physicsSeconds = 0;
  double simulateSeconds = 0;
  int frames = 0;

  /// One frame, keeping the physics' share of it.
  void Step() {
    const int64_t steps = Engine::Time::FixedStepCount();
    world->Step(FRAME_SECONDS);
    ++frames;
    if (Engine::Time::FixedStepCount() == steps) return;
    const Engine::PhysicsStepStats& stats = Engine::PhysicsWorld::Current().GetLastStepStats();
    physicsSeconds += stats.syncSeconds + stats.simulateSeconds + stats.contactSeconds + stats.deliverSeconds;
    simulateSeconds += stats.simulateSeconds;
  }

  explicit WallScene(Engine::Window* window) {
    if (window) world->GetSubsystem<Engine::Renderer>().AttachWindow(*window);
    // The batches are counted in null mode too.
    world->GetSubsystem<Engine::Renderer>().settings.batchWithoutGpu = true;
    Engine::LoadProjectSettings();
    Engine::Content::Current().LoadSceneFromText("voxel_wall_bench.scene.json", SCENE);
    wall = Engine::FindObjectOfType<VoxelObstacleGenerator>();
    world->Step(FRAME_SECONDS);
  }
  ~WallScene() { world->GetSubsystem<Engine::Renderer>().DetachWindow(); }

  /// Shoots out the lowest block still standing in the next column of the front slice.
  void ShootOne() {
    const auto& rows = wall->GetVoxelContainerList()[0].voxelContainer;
    const size_t column = static_cast<size_t>(lost) % rows[0].size();
    ++lost;
    for (const auto& row : rows)
      if (Engine::GameObject* block = row[column].Get())
        if (auto* voxel = block->GetComponent<Voxel>(); voxel && !voxel->IsCollectEnabled()) {
          voxel->TakeDamage(1000);
          return;
        }
  }
  /// Blocks to shoot this frame so that BLOCKS_LOST_PER_SECOND go in the second's 60 frames.
  int DueThisFrame(int frame) const { return (frame + 1) * BLOCKS_LOST_PER_SECOND / 60 - lost; }
};

struct PhysicsShare {
  double physicsSeconds = 0;
  double simulateSeconds = 0;
  int frames = 0;

  void Add(const WallScene& scene) {
    physicsSeconds += scene.physicsSeconds;
    simulateSeconds += scene.simulateSeconds;
    frames += scene.frames;
  }
};

void Report(benchmark::State& state, const WallScene& scene, PhysicsShare share) {
  share.Add(scene);
  const Engine::FrameStats& stats = scene.world->GetSubsystem<Engine::Renderer>().GetStats();
  state.counters["batches"] = stats.batches;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["materials"] = WALL_MATERIALS;
  state.counters["instances"] = stats.instances;
  // Of the time per frame: the whole physics step, and Bullet's simulation inside it.
  state.counters["physicsMs"] = share.frames ? 1e3 * share.physicsSeconds / share.frames : 0;
  state.counters["bulletMs"] = share.frames ? 1e3 * share.simulateSeconds / share.frames : 0;
}

void Standing(benchmark::State& state, bool gpu) {
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  std::unique_ptr<Engine::Window> window;
  if (gpu && !(window = Engine::Window::Open({.vsync = false, .offscreen = true}))) {
    state.SkipWithError("no GL context");
    return;
  }
  WallScene scene(window.get());
  for (auto _ : state) {
    scene.Step();
    if (window) window->Present();
  }
  Report(state, scene, {});
}

// One iteration is one frame of the second in which the wall loses its blocks; a fresh wall (built
// outside the timing) starts every second.
void Crumbling(benchmark::State& state) {
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  auto scene = std::make_unique<WallScene>(nullptr);
  PhysicsShare share;
  int frame = 0;
  for (auto _ : state) {
    for (int due = scene->DueThisFrame(frame); due > 0; --due) scene->ShootOne();
    scene->Step();
    if (++frame == 60) {
      state.PauseTiming();
      share.Add(*scene);
      scene.reset();
      scene = std::make_unique<WallScene>(nullptr);
      frame = 0;
      state.ResumeTiming();
    }
  }
  Report(state, *scene, share);
}

void BM_VoxelWall_Standing(benchmark::State& state) { Standing(state, false); }
void BM_VoxelWall_StandingGl(benchmark::State& state) { Standing(state, true); }
void BM_VoxelWall_Losing100BlocksASecond(benchmark::State& state) { Crumbling(state); }

BENCHMARK(BM_VoxelWall_Standing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VoxelWall_StandingGl)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VoxelWall_Losing100BlocksASecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
