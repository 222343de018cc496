// The engine's cost per component Update against the physical limit: a plain loop of virtual calls
// over the same components. Goal: within 2x.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace {

class Spinner : public Engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

// One object per component, as in a scene; the world steps a frame with nothing else to do.
void BM_EngineUpdate(benchmark::State& state) {
  Engine::World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) Engine::GameObject::Create("spinner")->AddComponent<Spinner>();
  world.Step(1.0f / 60);  // runs the Starts
  for (auto _ : state) world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same components, in the same memory, called straight from a vector: what any engine pays.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Engine::World world;
  const auto count = static_cast<int>(state.range(0));
  std::vector<Engine::Component*> list;
  for (int i = 0; i < count; ++i) list.push_back(Engine::GameObject::Create("spinner")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (Engine::Component* component : list) component->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_EngineUpdate)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualLoop)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Prints the ratio of the two beside the goal after the usual table.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  class RatioReporter : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration) continue;
        (run.benchmark_name().find("Engine") != std::string::npos ? engine : plain)[run.benchmark_name().substr(
            run.benchmark_name().find('/'))] = run.GetAdjustedRealTime();
      }
    }
    void Finalize() override {
      ConsoleReporter::Finalize();
      for (const auto& [size, time] : engine)
        if (plain.count(size))
          GetOutputStream() << "engine Update / plain virtual loop at " << size.substr(1) << " components: "
                            << time / plain[size] << "x (goal: within 2x)\n";
    }
    std::map<std::string, double> engine, plain;
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
