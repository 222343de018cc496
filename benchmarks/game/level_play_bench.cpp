// The whole game as it ships: every level of the level folder played by the "good" bot through the real
// program loop (RunGame), each on a fresh save, from its start screen to the tap on NEXT after its win.
//
//   LevelPlay/headless  null renderer: game seconds per wall second and per second of this thread's
//                       processor time (which a busy machine does not stretch), the bot's share of the
//                       frame and the heap allocations per frame of steady play (from two seconds after
//                       the start tap to the win, firing included), with the share of that play's clones
//                       made in the storage of destroyed ones
//   LevelPlay/gl        the same levels drawn offscreen through OpenGL, for the first seconds of each run:
//                       3D draw calls per frame (mean and worst) and UI draw calls apart
//   LevelChange         the frame that sets up the next level after NEXT, and the frame that activates the
//                       first level (the level scene's load and set-up), in processor time: the median and
//                       the worst over the levels; beside them start-up, from the start hook to that frame
//                       (the first scene and the files the first level is built from)
//
// To see what the steady frames still allocate: with RS_ALLOCATION_BACKTRACES=1 each of their allocations
// writes its call stack to the standard error, which `tools/allocation-sites PROGRAM FILE` groups by site.
//
// Start-up is excluded from every other figure. Quote medians of repetitions on one
// core: `taskset -c 3 bench_level_play --benchmark_repetitions=5 --benchmark_report_aggregates_only=true`.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/level_list.h"
#include "engine/app/application.h"
#include "engine/core/allocation_count.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/internal/ui_renderer.h"
#include "shooting/gun_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
/// Game seconds a level may take before the run counts as stuck.
constexpr int SECONDS_PER_LEVEL_AT_MOST = 240;
/// Seconds after the start tap before frames count as steady: the first volleys, hits and effects of a
/// level may still fill pools and caches.
constexpr double WARM_UP_SECONDS = 2;
/// Seconds of play drawn per level in the GL run (software GL is slow; the first seconds have the most
/// on screen: the whole road ahead, the gates and the walls).
constexpr double GL_SECONDS_PER_LEVEL = 12;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// This thread's processor time: on a shared machine the wall clock also counts the time others had the core.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

int ShippedLevelCount() { return static_cast<int>(LevelList::Read(RS_ASSETS_DIR).templates.size()); }

/// What one level's run came to.
struct LevelRun {
  bool won = false;
  double gameSeconds = 0;  ///< from the first frame to the tap on NEXT
  double botSeconds = 0;   ///< wall time inside the bot
  double stepSeconds = 0;  ///< wall time of the rest of each frame (the world's step)
  double cpuSeconds = 0;   ///< processor time of the same frames
  long steadyFrames = 0;
  long steadyAllocations = 0;
  long framesAllocating = 0;                      ///< steady frames that allocated at all
  long steadyClones = 0, steadyClonesReused = 0;  ///< clones made in steady frames, and those in reused storage
  // Processor time of the frame that loaded the level scene and set up the first level, and of the frame
  // that set up the next level after NEXT (0 when none came).
  double firstFrameSeconds = 0;
  double setUpFrameSeconds = 0;
  /// Processor time from the start hook to the frame that activates the first level, that frame excluded.
  double startUpSeconds = 0;
  long drawnFrames = 0;
  long drawCalls = 0, worstDrawCalls = 0;
  long uiDrawCalls = 0, worstUiDrawCalls = 0;
};

/// Plays level `number` (1-based) on a fresh save. With `gl`, draws offscreen and stops after
/// GL_SECONDS_PER_LEVEL of play. With `timeSetUpFrames`, reads the processor clock around every frame to
/// time the set-up frames; otherwise only at the ends of the run, as that clock is a system call that
/// costs about as much as a tenth of a frame.
LevelRun PlayLevel(int number, bool gl, bool timeSetUpFrames = false) {
  namespace fs = std::filesystem;
  const fs::path dataDir = fs::temp_directory_path() / ("runner-shooter-bench-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  Engine::ResetServices();
  Engine::RunSettings settings;
  settings.headless = true;
  settings.frames = 60 * SECONDS_PER_LEVEL_AT_MOST;
  settings.fixedFrameSeconds = FRAME_SECONDS;
  settings.seed = 1;
  settings.seedGiven = true;
  settings.dataDir = dataDir.string();
  settings.progressEveryFrames = 0;
  if (gl) settings.screenshotPath = (dataDir / "last.png").string();
  GameStartupOptions options;
  options.dataDir = settings.dataDir;
  options.autoplay = true;
  options.autoplaySkill = "good";
  options.levelNumber = number;
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);

  LevelRun run;
  Clock::time_point frameEnd{}, botEnd{};
  double botEndCpu = 0, cpuAtStart = 0;
  bool cpuEnded = false;
  double startedAt = -1;
  bool setUpThisFrame = false;
  long allocationsAtFrame = 0;
  Engine::World::CloneCounts clonesAtFrame;
  int frame = 0;
  // The game's static events start empty in every world, so these handlers never outlive the run.
  auto start = hooks.start;
  hooks.start = [&](Engine::World& world) {
    const double startCpu = CpuSeconds();
    const bool started = start(world);
    run.startUpSeconds = CpuSeconds() - startCpu;
    if (!started) return false;
    GunController::onRunStarted.Add([&] { startedAt = Engine::Time::TimeAsDouble(); });
    Managers::GameManager::onLevelWon.Add([&] { run.won = true; });
    Managers::GameManager::onLevelSetUp.Add([&] { setUpThisFrame = true; });
    return true;
  };
  auto play = hooks.beforeFrame;
  hooks.beforeFrame = [&](Engine::World& world) {
    const Clock::time_point now = Clock::now();
    const double nowCpu = timeSetUpFrames ? CpuSeconds() : 0;
    Engine::TraceAllocations(false);
    const long allocated = Engine::AllocationCount() - allocationsAtFrame;
    if (frame > 0) {
      // What ran since the bot last returned: the world's step of the frame before.
      const double step = Seconds(now - botEnd);
      run.stepSeconds += step;
      const double stepCpu = nowCpu - botEndCpu;
      if (setUpThisFrame && !run.won) run.firstFrameSeconds = std::max(run.firstFrameSeconds, stepCpu);
      if (run.firstFrameSeconds == 0) run.startUpSeconds += stepCpu;
      if (setUpThisFrame && run.won) {
        // NEXT tapped after the win and the next level set up: this one is done.
        run.setUpFrameSeconds = stepCpu;
        run.cpuSeconds = CpuSeconds() - cpuAtStart;
        cpuEnded = true;
        world.Quit();
      }
      const double time = Engine::Time::TimeAsDouble();
      if (startedAt >= 0 && time > startedAt + WARM_UP_SECONDS && !run.won) {
        ++run.steadyFrames;
        run.steadyAllocations += allocated;
        if (allocated > 0) ++run.framesAllocating;
        run.steadyClones += world.GetCloneCounts().made - clonesAtFrame.made;
        run.steadyClonesReused += world.GetCloneCounts().reused - clonesAtFrame.reused;
      }
      if (gl && startedAt >= 0) {
        const int drawn = world.GetSubsystem<Engine::Renderer>().GetStats().drawCalls;
        const Engine::UiRenderer* ui = world.FindSubsystem<Engine::UiRenderer>();
        const int uiDrawn = ui ? ui->GetStats().drawCalls : 0;
        ++run.drawnFrames;
        run.drawCalls += drawn;
        run.worstDrawCalls = std::max<long>(run.worstDrawCalls, drawn);
        run.uiDrawCalls += uiDrawn;
        run.worstUiDrawCalls = std::max<long>(run.worstUiDrawCalls, uiDrawn);
        if (time > startedAt + GL_SECONDS_PER_LEVEL) world.Quit();
      }
    }
    // An offscreen run draws only the frames it takes pictures of; this one counts every frame's draws.
    if (gl) world.GetSubsystem<Engine::Renderer>().SetGpuDrawing(true);
    setUpThisFrame = false;
    frameEnd = Clock::now();
    play(world);
    botEnd = Clock::now();
    if (timeSetUpFrames) botEndCpu = CpuSeconds();
    if (frame == 0) cpuAtStart = CpuSeconds();
    run.botSeconds += Seconds(botEnd - frameEnd);
    ++frame;
    // The world's step of the next frame, when it counts as steady (RS_ALLOCATION_BACKTRACES).
    Engine::TraceAllocations(startedAt >= 0 && Engine::Time::TimeAsDouble() > startedAt + WARM_UP_SECONDS && !run.won);
    allocationsAtFrame = Engine::AllocationCount();
    clonesAtFrame = world.GetCloneCounts();
  };
  if (Engine::RunGame(settings, hooks) != 0) Engine::Log::Error("level {}: the run failed", number);
  if (!cpuEnded) run.cpuSeconds = CpuSeconds() - cpuAtStart;
  run.gameSeconds = Engine::Time::TimeAsDouble();
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();
  fs::remove_all(dataDir);
  return run;
}

void Quiet() { Engine::Log::SetConsole(true, Engine::LogLevel::Error); }

void LevelPlayHeadless(benchmark::State& state) {
  Quiet();
  const int levels = ShippedLevelCount();
  double game = 0, wall = 0, bot = 0, cpu = 0;
  long steady = 0, allocated = 0, allocating = 0, won = 0, clones = 0, reused = 0;
  for (auto _ : state) {
    for (int level = 1; level <= levels; ++level) {
      const LevelRun run = PlayLevel(level, false);
      game += run.gameSeconds;
      wall += run.botSeconds + run.stepSeconds;
      bot += run.botSeconds;
      cpu += run.cpuSeconds;
      steady += run.steadyFrames;
      allocated += run.steadyAllocations;
      allocating += run.framesAllocating;
      clones += run.steadyClones;
      reused += run.steadyClonesReused;
      won += run.won ? 1 : 0;
    }
    state.SetIterationTime(wall);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["levels"] = levels;
  state.counters["won"] = static_cast<double>(won) / runs;
  state.counters["gameSecondsPerWallSecond"] = game / wall;
  state.counters["botShare"] = bot / wall;
  state.counters["gameSecondsPerCpuSecond"] = game / cpu;
  state.counters["allocsPerSteadyFrame"] =
      steady > 0 ? static_cast<double>(allocated) / static_cast<double>(steady) : 0;
  state.counters["framesAllocating"] = static_cast<double>(allocating) / runs;
  state.counters["steadyFrames"] = static_cast<double>(steady) / runs;
  state.counters["cloneReuseShare"] = clones > 0 ? static_cast<double>(reused) / static_cast<double>(clones) : 0;
}

void LevelPlayGl(benchmark::State& state) {
  Quiet();
  const int levels = ShippedLevelCount();
  long frames = 0, draws = 0, worst = 0, uiDraws = 0, uiWorst = 0;
  for (auto _ : state) {
    for (int level = 1; level <= levels; ++level) {
      const LevelRun run = PlayLevel(level, true);
      frames += run.drawnFrames;
      draws += run.drawCalls;
      worst = std::max(worst, run.worstDrawCalls);
      uiDraws += run.uiDrawCalls;
      uiWorst = std::max(uiWorst, run.worstUiDrawCalls);
    }
  }
  const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0;
  state.counters["drawCalls3D"] = static_cast<double>(draws) * perFrame;
  state.counters["worstDrawCalls3D"] = static_cast<double>(worst);
  state.counters["drawCallsUI"] = static_cast<double>(uiDraws) * perFrame;
  state.counters["worstDrawCallsUI"] = static_cast<double>(uiWorst);
}

void LevelChange(benchmark::State& state) {
  Quiet();
  const int levels = ShippedLevelCount();
  std::vector<double> changes, firsts, startUps;
  for (auto _ : state) {
    for (int level = 1; level <= levels; ++level) {
      const LevelRun run = PlayLevel(level, false, true);
      changes.push_back(run.setUpFrameSeconds);
      firsts.push_back(run.firstFrameSeconds);
      startUps.push_back(run.startUpSeconds);
    }
    state.SetIterationTime(*std::max_element(changes.begin(), changes.end()));
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  state.counters["levelChangeMs"] = 1000 * median(changes);
  state.counters["worstLevelChangeMs"] = 1000 * *std::max_element(changes.begin(), changes.end());
  state.counters["firstActivationMs"] = 1000 * median(firsts);
  state.counters["worstFirstActivationMs"] = 1000 * *std::max_element(firsts.begin(), firsts.end());
  state.counters["startUpMs"] = 1000 * median(startUps);
}

}  // namespace

BENCHMARK(LevelPlayHeadless)->Name("LevelPlay/headless")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelPlayGl)->Name("LevelPlay/gl")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelChange)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
