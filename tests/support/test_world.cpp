#include "tests/support/test_world.h"

#include "engine/core/random.h"

namespace Engine::Testing {

WorldTest::WorldTest() {
  Log::SetConsole(true, LogLevel::Error);
  Random::InitState(1);
  world = std::make_unique<World>();
}

WorldTest::~WorldTest() { world.reset(); }

void WorldTest::Frames(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) world->Step(frameSeconds);
}

}  // namespace Engine::Testing
