// libFuzzer entry point: arbitrary bytes as a scene file, in an assets folder that holds a few
// templates and data assets for the scene to refer to (one of them refers back in a circle).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

struct FuzzFolder {
  fs::path dir = fs::temp_directory_path() / ("rs-scene-fuzz-" + std::to_string(getpid()));
  FuzzFolder() {
    fs::create_directories(dir / "t");
    auto write = [&](const char* path, const char* text) { std::ofstream(dir / path) << text; };
    write("t/barrel.template.json",
          R"({"components": [{"type": "CtBarrel", "power": 1, "data": "gun.json"}], "children": [{"name": "Tip"}]})");
    write(
        "t/gun.template.json",
        R"({"id": "r", "components": [{"type": "CtGun", "other": {"id": "r"}}], "children": [{"template": "t/barrel.template.json"}]})");
    write("t/loop.template.json", R"({"children": [{"template": "t/loop.template.json"}]})");
    write("gun.json",
          R"({"type": "CtGunData", "level": 1, "next": "gun.json", "barrel": {"template": "t/barrel.template.json"}})");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder;
  static bool quiet = (Engine::Log::SetConsole(false), true);
  (void)quiet;
  auto world = std::make_unique<Engine::World>();
  Engine::Content content(folder.dir.string());
  content.LoadSceneFromText("fuzz.scene.json", std::string_view(reinterpret_cast<const char*>(data), size));
  world->Step(1.0f / 60.0f);
  return 0;
}
