#include "tests/support/test_world.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "engine/storage/key_value_store.h"

namespace Engine::Testing {

namespace {

// Every test gets a save file of its own, so that no test sees another's values or a player's save.
std::filesystem::path TestSavePath() {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         ("runner-shooter-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".db");
}

}  // namespace

WorldTest::WorldTest() : savePath(TestSavePath().string()) {
  Log::SetConsole(true, LogLevel::Error);
  Random::InitState(1);
  SetDefaultStorePath(savePath);
  world = std::make_unique<World>();
}

WorldTest::~WorldTest() {
  world.reset();
  KeyValueStore::Current().Close();
  std::error_code ignored;
  std::filesystem::remove(savePath, ignored);
}

void WorldTest::Frames(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) world->Step(frameSeconds);
}

}  // namespace Engine::Testing
