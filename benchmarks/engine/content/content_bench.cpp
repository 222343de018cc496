// Content loading speed: building a 5,000-object scene from its file, and cloning a 500-object template.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

class BenchPart : public Component {
 public:
  int power = 0;
  float speed = 1;
  glm::vec3 offset{0};
  Ref<BenchPart> link;
  REFLECTED(BenchPart);
};
// These names are the keys that Objects writes into its JSON, so a renamed field must change in
// both places.
REFLECT_TYPE(BenchPart) {
  type.Field("power", &BenchPart::power)
      .Field("speed", &BenchPart::speed)
      .Field("offset", &BenchPart::offset)
      .Field("link", &BenchPart::link);
}

/// `groups` roots with `perGroup - 1` children each; every child links to its root's part.
std::string Objects(int groups, int perGroup) {
  // Builds a bare list without brackets, which the callers add. Objects(2, 3) gives two roots with
  // two children each, 6 objects in all, with the ids "g0" and "g1" on the root parts for the
  // links to name.
  std::string text;
  for (int g = 0; g < groups; ++g) {
    const std::string id = "g" + std::to_string(g);
    text += (g ? ",\n" : "") +
            std::string(R"({"name": "Group", "position": [1, 0, 2], "components": [{"type": "BenchPart", "id": ")") +
            id + R"(", "power": 3}], "children": [)";
    // Starts at 1 because the root counts as one of perGroup: 5 gives four children.
    for (int c = 1; c < perGroup; ++c)
      text += std::string(c > 1 ? "," : "") + R"({"name": "Part", "position": [0, 1, 0], "rotation": [0, 90, 0],
          "components": [{"type": "BenchPart", "power": 2, "speed": 1.5, "offset": [1, 2, 3], "link": {"id": ")" +
              id + R"("}}]})";
    text += "]}";
  }
  return text;
}

// The destructor removes the folder on every way out of a benchmark, the early return included.
// The process id keeps two runs apart.
struct BenchFolder {
  fs::path dir = fs::temp_directory_path() / ("rs-content-bench-" + std::to_string(getpid()));
  BenchFolder() { fs::create_directories(dir); }
  ~BenchFolder() { fs::remove_all(dir); }
  void Write(const std::string& path, const std::string& text) const { std::ofstream(dir / path) << text; }
};

void SceneLoad5000(benchmark::State& state) {
  Log::SetConsole(true, LogLevel::Error);
  BenchFolder folder;
  // 1000 groups of 5 make the 5,000 objects that the counter below assumes.
  folder.Write("big.scene.json", "{\"objects\": [" + Objects(1000, 5) + "]}");
  auto world = std::make_unique<World>();
  Content content(folder.dir.string());
  for (auto _ : state) {
    if (!content.LoadScene("big.scene.json")) state.SkipWithError("the scene did not load cleanly");
    // Clearing the world stays out of the measured time, and each pass starts without the objects
    // of the one before.
    state.PauseTiming();
    std::vector<GameObject*> roots;
    // Roots are gathered first and destroyed afterwards, so that the objects are not changed while
    // they are being walked.
    world->ForEachObject([&](GameObject* object) {
      if (!object->GetTransform()->GetParent()) roots.push_back(object);
    });
    for (GameObject* root : roots) world->DestroyImmediate(root);
    world->Step(0);
    state.ResumeTiming();
  }
  // kIsRate divides by seconds, so the count is given in thousands to come out per millisecond:
  // 100 loads in 2 s give 5 * 100 / 2 = 250.
  state.counters["objects_per_ms"] =
      benchmark::Counter(5000.0 / 1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SceneLoad5000)->Unit(benchmark::kMillisecond);

void TemplateClone500(benchmark::State& state) {
  Log::SetConsole(true, LogLevel::Error);
  BenchFolder folder;
  // A root holding 499 parts in groups, as a gun holds its barrels.
  folder.Write("big.template.json", R"({"name": "Big", "children": [)" + Objects(100, 5) +
                                        R"(, {"name": "Last", "components": [{"type": "BenchPart"}]}]})");
  auto world = std::make_unique<World>();
  Content content(folder.dir.string());
  GameObject* original = content.LoadTemplate("big.template.json");
  // Checked once before the loop, so that a broken template is not timed.
  if (!original || !content.Problems().empty()) {
    state.SkipWithError("the template did not load cleanly");
    return;
  }
  for (auto _ : state) {
    GameObject* clone = world->Instantiate(*original);
    // Marks the clone as used, so that the work cannot be optimised away.
    benchmark::DoNotOptimize(clone);
    state.PauseTiming();
    // Removed in each pass, untimed, so that clones do not pile up in the world.
    world->DestroyImmediate(clone);
    state.ResumeTiming();
  }
  // One clone is the root, 100 groups of 5 and the last part: 1 + 500 + 1 = 502 objects.
  state.counters["objects_per_ms"] =
      benchmark::Counter(502.0 / 1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TemplateClone500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
