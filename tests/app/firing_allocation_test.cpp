// Steady play of a real level, firing included: the first level played headless by the good bot, from
// two seconds after the start tap to the win, the level-end road's endless parts included. Shots, their
// muzzle and hit effects and damage popups are cloned and destroyed all the time there, in the storage
// of destroyed ones or of spares made while the level started. Heap allocations are counted with the
// program's operator new.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "shooting/gun_controller.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/headless_run.h"

namespace {

/// Seconds after the start tap before frames count: the first volleys, hits and effects fill the spares.
constexpr double WARM_UP_SECONDS = 2;

struct SteadyPlay {
  long frames = 0;
  long allocations = 0;
  bool won = false;
  Engine::World::CloneCounts clones;  ///< made during the stretch
};

SteadyPlay PlayFirstLevelToItsEnd() {
  namespace fs = std::filesystem;
  const fs::path dataDir = fs::temp_directory_path() / ("runner-shooter-firing-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  Engine::ResetServices();
  Engine::RunSettings settings = Engine::Testing::HeadlessRun(60 * 120, dataDir.string(), 1);
  GameStartupOptions options;
  options.dataDir = settings.dataDir;
  options.autoplay = true;
  options.autoplaySkill = "good";
  options.levelNumber = 1;
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);

  SteadyPlay play;
  double startedAt = -1;
  long allocationsAtFrame = 0;
  Engine::World::CloneCounts clonesAtStart;
  auto start = hooks.start;
  hooks.start = [&](Engine::World& world) {
    if (!start(world)) return false;
    GunController::onRunStarted.Add([&] { startedAt = Engine::Time::TimeAsDouble(); });
    Managers::GameManager::onLevelWon.Add([&] { play.won = true; });
    return true;
  };
  auto bot = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    const long allocated = Engine::AllocationCount() - allocationsAtFrame;
    const bool steady = startedAt >= 0 && Engine::Time::TimeAsDouble() > startedAt + WARM_UP_SECONDS;
    if (play.won) {
      world.Quit();
    } else if (steady) {
      // The first steady frame's count still holds the warm-up frame before it.
      if (play.frames++ == 0) {
        clonesAtStart = world.GetCloneCounts();
      } else {
        play.allocations += allocated;
      }
      play.clones.made = world.GetCloneCounts().made - clonesAtStart.made;
      play.clones.reused = world.GetCloneCounts().reused - clonesAtStart.reused;
    }
    bot(world);
    allocationsAtFrame = Engine::AllocationCount();
  };
  EXPECT_EQ(Engine::RunGame(settings, hooks), 0);
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();
  fs::remove_all(dataDir);
  return play;
}

TEST(FiringAllocationTest, SteadyFiringOnTheFirstLevelMakesItsClonesInReusedStorage) {
  RS_REQUIRE_ALLOCATION_COUNT();
  Engine::Log::SetConsole(true, Engine::LogLevel::Error);
  const SteadyPlay play = PlayFirstLevelToItsEnd();
  ASSERT_TRUE(play.won) << "the bot should win the level, its level-end road included";
  ASSERT_GT(play.frames, 600);
  ASSERT_GT(play.clones.made, 100) << "the stretch should be one of firing";
  std::printf("%ld steady frames, %ld allocations (%.2f per frame), %ld clones of which %ld reused\n", play.frames,
              play.allocations, static_cast<double>(play.allocations) / static_cast<double>(play.frames),
              play.clones.made, play.clones.reused);
  // The shots, their effects, the popups and the road's endless parts are made ready while the level
  // starts; a fresh clone is left for what comes once (a gate's own effect) and for the barrels of a
  // growing gun.
  EXPECT_GE(play.clones.reused * 100, play.clones.made * 95);
  // Measured 0.26 a frame: a body built for a part that starts to fall (a hex breaking, a cube's parts),
  // a barrel added to the gun, a label's number formatted, a particle system's first play.
  EXPECT_LT(play.allocations * 100, play.frames * 27);
}

}  // namespace
