#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/app/application.h"

namespace Engine::Testing {

/// A run as the program tests play it: headless, every frame exactly 1/60 s so that it repeats, its saves
/// under dataDir, no progress lines in the test output; with a seed, the same random numbers every time.
inline RunSettings HeadlessRun(int frames, std::string dataDir, std::optional<uint64_t> seed = std::nullopt) {
  RunSettings settings;
  settings.headless = true;
  settings.frames = frames;
  settings.fixedFrameSeconds = 1.0f / 60.0f;
  settings.dataDir = std::move(dataDir);
  settings.progressEveryFrames = 0;
  if (seed) {
    settings.seed = *seed;
    settings.seedGiven = true;
  }
  return settings;
}

}  // namespace Engine::Testing
