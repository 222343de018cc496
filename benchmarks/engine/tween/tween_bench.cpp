// Cost of stepping live tweens: ns per tween step for 1k, 10k and 100k tweens, and whether the cost per
// tween stays flat as the count grows. Each tween moves its own transform, as the game's tweens do.
//
// Counters: ns_per_tween (the figure to watch), tweens; compare ns_per_tween across the counts for the
// growth (flat means linear total cost). BM_StepOnly keeps the tween count steady with no creation, so
// it is also the no-allocation steady state.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/internal/tween_manager.h"
#include "engine/tween/tweens.h"

namespace Engine {
namespace {

struct Scene {
  std::unique_ptr<World> world;
  TweenManager* tweens = nullptr;

  explicit Scene(int count, bool mixed) {
    Log::SetConsole(false);
    world = std::make_unique<World>();
    tweens = &world->GetSubsystem<TweenManager>();
    for (int i = 0; i < count; ++i) {
      Transform* t = GameObject::Create("t")->GetTransform();
      // Looping forever keeps the count steady however long the benchmark runs.
      switch (mixed ? i % 4 : 0) {
        case 0:
          Tweens::LocalMove(t, {1, 2, 3}, 2).SetLoops(-1, LoopType::Yoyo);
          break;
        case 1:
          Tweens::Rotate(t, {0, 360, 0}, 4, RotateMode::Beyond360).SetRelative().SetEase(Ease::Linear).SetLoops(-1);
          break;
        case 2:
          Tweens::PunchScale(t, glm::vec3(0.2f), 0.5f).SetLoops(-1);
          break;
        default:
          Tweens::LocalJump(t, {0, 0, 4}, 1, {.height = 3, .hops = 2}).SetLoops(-1, LoopType::Yoyo);
          break;
      }
    }
  }
};

void Run(benchmark::State& state, bool mixed) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, mixed);
  scene.tweens->Step(1.0f / 60, 1.0f / 60);  // take the start values outside the timed loop
  for (auto _ : state) {
    scene.tweens->Step(1.0f / 60, 1.0f / 60);
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = count;
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(count);
}

void BM_StepMoves(benchmark::State& state) { Run(state, false); }
void BM_StepMixed(benchmark::State& state) { Run(state, true); }

// Kill by target walks every tween; this shows what one such call costs at each count.
void BM_KillByTarget(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(count, false);
  Transform* absent = GameObject::Create("absent")->GetTransform();
  for (auto _ : state) benchmark::DoNotOptimize(Tweens::Kill(absent));
  state.counters["tweens"] = count;
  state.SetComplexityN(count);
}

BENCHMARK(BM_StepMoves)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_StepMixed)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_KillByTarget)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace Engine

BENCHMARK_MAIN();
