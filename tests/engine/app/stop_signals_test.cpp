// A run asked to stop by a signal: the first ends it after the frame in progress, a second ends the
// process at once, so that a frame that never finishes cannot leave it deaf to all but SIGKILL.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "tests/support/headless_run.h"

namespace Engine {
namespace {

int RunRaising(int signalsPerFrame) {
  Log::SetConsole(false);
  RunSettings settings = Testing::HeadlessRun(
      600, (std::filesystem::temp_directory_path() / ("rs-stop-signals-" + std::to_string(getpid()))).string());
  GameHooks hooks;
  hooks.beforeFrame = [signalsPerFrame](World&) {
    for (int i = 0; i < signalsPerFrame; ++i) std::raise(SIGTERM);
  };
  const int code = RunGame(settings, hooks);
  std::filesystem::remove_all(settings.dataDir);
  return code;
}

TEST(StopSignalsTest, TheFirstEndsTheRunAndASecondTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunRaising(1)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(RunRaising(2)), ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace Engine
