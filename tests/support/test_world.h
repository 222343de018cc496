#pragma once
// A fresh engine world for each test, with the log captured.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine::Testing {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest();
  ~WorldTest() override;

  /// Runs `frames` frames of `frameSeconds` each.
  void Frames(int frames, float frameSeconds = 1.0f / 60.0f);

  std::string savePath;  ///< this test's own save file, removed afterwards
  std::unique_ptr<World> world;
  LogCapture log;
};

}  // namespace Engine::Testing
