// Steady play of a real level, firing included: the first level played headless by the good bot, from
// two seconds after the start tap to the level-end road (whose endless parts are built as the gun nears
// them, a level change of its own kind). Shots, their muzzle and hit effects and damage popups are
// cloned and destroyed all the time there; once the first of each has come and gone, their clones are
// made in the storage of destroyed ones. Heap allocations are counted with the program's operator new.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_startup.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "level_end/level_end_road_generator.h"
#include "shooting/gun_controller.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/headless_run.h"

namespace {

/// Seconds after the start tap before frames count: the first volleys, hits and effects fill the spares.
constexpr double WARM_UP_SECONDS = 2;

struct SteadyPlay {
  long frames = 0;
  long allocations = 0;
  Engine::World::CloneCounts clones;  ///< made during the stretch
};

/// Where the level-end road begins; far away when the level has none.
float LevelEndZ() {
  using CorvalePackages::HighScoreLevelEnding::LevelEndRoadGenerator;
  const auto* road = Engine::FindObjectOfType<LevelEndRoadGenerator>();
  if (!road || road->GetGeneratedRoads().empty() || !road->GetGeneratedRoads().front()) return 1e9f;
  return road->GetGeneratedRoads().front()->GetTransform()->GetPosition().z;
}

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
    return true;
  };
  auto bot = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    const long allocated = Engine::AllocationCount() - allocationsAtFrame;
    const auto* gun = Engine::FindObjectOfType<GunController>();
    const bool steady = startedAt >= 0 && Engine::Time::TimeAsDouble() > startedAt + WARM_UP_SECONDS && gun;
    if (steady && gun->GetTransform()->GetPosition().z >= LevelEndZ()) {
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
  ASSERT_GT(play.frames, 600) << "the bot should play the road up to the level end";
  ASSERT_GT(play.clones.made, 100) << "the stretch should be one of firing";
  std::printf("%ld steady frames, %ld allocations (%.2f per frame), %ld clones of which %ld reused\n", play.frames,
              play.allocations, static_cast<double>(play.allocations) / static_cast<double>(play.frames),
              play.clones.made, play.clones.reused);
  // Fresh storage is left for the first clone of an effect met on the road, and for more shots or
  // effects at once than ever before (a grown gun, a wall breaking up); the rest is reused.
  EXPECT_GE(play.clones.reused, play.clones.made * 3 / 4);
  // A fresh shot alone takes a dozen allocations and a volley of hits as many again. What is left comes
  // from the clones that a stretch needs more of at once than ever before (each fresh one asks the heap
  // for its objects, components and lists), from a shot's own material for its colour, and from a few
  // callbacks too large for a std::function's own storage.
  EXPECT_LT(play.allocations, play.frames);
}

}  // namespace
