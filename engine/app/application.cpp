#include "engine/app/application.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/app/live_reload.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "engine/content/content_checker.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_dump.h"
#include "engine/content/schema_writer.h"
#include "engine/core/log.h"
#include "engine/core/parse.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/services/debug_console.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/imgui_overlay.h"
#include "engine/ui/internal/ui_renderer.h"
#include "engine/ui/overlay.h"
#include "engine/ui/profiler_window.h"

namespace Engine {
namespace {

// CLI11's PositiveNumber lets "nan" and "inf" through: game time would stand still or be endless.
const CLI::Validator FINITE_POSITIVE_SECONDS(
    [](std::string& text) -> std::string {
      const std::optional<float> value = ParseFloat(text);
      if (!value || !std::isfinite(*value) || *value <= 0)
        return "expected a number of seconds greater than 0, got '" + text + "'";
      return {};
    },
    "SECONDS > 0");

// The page's content is packed into its module, where no designer saves a file: nothing to watch.
#if defined(__EMSCRIPTEN__)
constexpr bool CONTENT_CAN_CHANGE = false;
#else
constexpr bool CONTENT_CAN_CHANGE = true;
#endif

}  // namespace

std::optional<std::vector<int>> ParseFrameList(std::string_view text) {
  std::vector<int> frames;
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    int frame = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + comma, frame);
    if (error != std::errc() || end != text.data() + comma || frame < 1) return std::nullopt;
    frames.push_back(frame);
    at = comma + 1;
  }
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

std::optional<int> ParseCommandLine(int argc, char** argv, RunSettings& settings,
                                    const std::vector<ExtraOption>& extra) {
  CLI::App app{"Runner Shooter: a portrait 3D runner shooter"};
  app.add_flag("--headless", settings.headless, "Run without a window or sound device");
  app.add_option("--frames", settings.frames, "Stop after this many frames")->check(CLI::Range(0, 1 << 30));
  app.add_option("--fixed-dt", settings.fixedFrameSeconds, "Give every frame exactly this many seconds")
      ->check(FINITE_POSITIVE_SECONDS);
  app.add_option("--seed", settings.seed, "Seed of the game's random numbers");
  app.add_flag("--autoplay", settings.autoplay, "Let the built-in autoplay drive the input");
  app.add_flag("--dev", settings.developer, "Developer configuration: the frame-rate label and developer overlays");
  app.add_flag("--profiler", settings.profiler,
               "Open the profiler window (frame time by phase, draw calls, a frame-time graph) from the start");
  app.add_option("--assets", settings.assetsDir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", settings.dataDir, "Folder for the save file and event logs");
  app.add_option("--screenshot", settings.screenshotPath, "Render offscreen, write the last frame to this PNG");
  std::string screenshotAt;
  app.add_option("--screenshot-at", screenshotAt,
                 "Render offscreen only these frames (e.g. 60,400,900) and write each to --screenshot-dir");
  app.add_option("--screenshot-dir", settings.screenshotDir,
                 "Folder for --screenshot-at's frame-NNNNNN.png files (made when missing; default .)");
  auto* check = app.add_option("--check-content", settings.checkContentDir,
                               "Check every content file under DIR (the assets folder by default) and exit");
  check->expected(0, 1);
  app.add_option("--schema", settings.schemaDir,
                 "Write a JSON Schema per content type and per kind of content file into DIR and exit");
  app.add_option("--scene", settings.scenePath,
                 "Open this scene file (relative to the assets folder) instead of the game's start-up");
  app.add_option("--dump-scene", settings.dumpScenePath,
                 "At the end of the run, write every live object with every field into this scene file");
  for (const ExtraOption& option : extra) {
    if (option.present) {
      app.add_flag(option.flag, *option.present, option.help);
    } else {
      app.add_option(option.flag, *option.value, option.help);
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  settings.seedGiven = app.count("--seed") > 0;
  if (!screenshotAt.empty()) {
    std::optional<std::vector<int>> frames = ParseFrameList(screenshotAt);
    if (!frames) {
      std::cerr << "--screenshot-at: expected frame numbers of 1 or more separated by commas (60,400,900), got '"
                << screenshotAt << "'\n";
      return 2;
    }
    settings.screenshotFrames = std::move(*frames);
    if (settings.frames < 0) settings.frames = settings.screenshotFrames.back();
  }
  if (settings.assetsDir.empty()) settings.assetsDir = RS_ASSETS_DIR;
  if (check->count() > 0 && settings.checkContentDir.empty()) settings.checkContentDir = settings.assetsDir;
  return std::nullopt;
}

namespace {

constexpr std::string_view LOG_FILE_NAME = "game.log";

// A scene on its own, as a developer opens it (a gallery, a test scene): the project's layers and tags
// apply, the game's start-up does not run, the debug console is there.
bool OpenScene(const std::string& scenePath) {
  StartDebugConsole();
  Content& content = Content::Current();
  ProjectSettings project;
  if (ReadProjectSettings(content, project))
    ApplyProjectSettings(project);
  else
    Log::Warning("--scene: no project settings; default layers and tags");
  const size_t objectsBefore = World::Current().ObjectCount();
  if (content.LoadScene(scenePath)) return true;
  if (World::Current().ObjectCount() == objectsBefore) {
    Log::Error("--scene {}: nothing could be loaded", scenePath);
    return false;
  }
  Log::Warning("--scene {}: loaded with problems (see above)", scenePath);
  return true;
}

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) { stopSignal = signal; }

// While it lives, a first SIGTERM or SIGINT ends the loop after the frame in progress instead of killing
// the process, so that the run ends as at its last frame (the quit step saves, the store closes); the
// previous handlers come back when the run is over.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    // A second signal takes the default action at once: a frame that never ends must not make the
    // program unkillable but by SIGKILL.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGINT, &action, &previousInt);
  }
  ~StopSignals() {
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  static int Received() { return stopSignal; }

 private:
  struct sigaction previousTerm {};
  struct sigaction previousInt {};
};

void PrintProgress(World& world, const GameHooks& hooks, int frame, int total) {
  std::string line =
      fmt::format("frame {}{} | game time {:.2f} s | {} objects", frame,
                  total > 0 ? fmt::format("/{}", total) : std::string(), Time::TimeAsDouble(), world.ObjectCount());
  if (hooks.progress) line += " | " + hooks.progress(world);
  Log::Info("{}", line);
}

bool WriteSceneDump(const World& world, const std::string& path) {
  const SceneDump dump = DumpScene(world, Content::Current());
  for (const std::string& note : dump.notes) Log::Warning("--dump-scene: {}", note);
  std::ofstream out(path, std::ios::binary);
  out << dump.text;
  out.close();
  if (!out) {
    Log::Error("--dump-scene: {} cannot be written", path);
    return false;
  }
  Log::Info("scene dump written to {} ({} objects)", path, world.ObjectCount());
  return true;
}

// One run of the game, from its first frame to its last. The desktop calls Frame() in a loop; the
// browser owns the loop and calls it once per display refresh, so the run keeps its state here rather
// than on a stack that returns between frames. Each pass is one world; a live reload ends it and builds
// the game again from the saved content.
class GameRun {
 public:
  GameRun(const RunSettings& runSettings, const GameHooks& gameHooks, std::unique_ptr<Window> openWindow,
          std::unique_ptr<LiveReload> liveReload)
      : settings(runSettings), hooks(gameHooks), window(std::move(openWindow)), reload(std::move(liveReload)) {}

  /// Builds the game into a fresh world; false when it cannot start (Finish then gives exit code 1).
  bool StartPass(bool restarting) {
    world = std::make_unique<World>();
    Renderer& renderer = world->GetSubsystem<Renderer>();
    Overlay& overlay = world->GetSubsystem<Overlay>();
    // Bullet's pools are large: they are made before the first frame, not by the first collider (in the
    // frame that shows the first level).
    world->GetSubsystem<PhysicsWorld>();
    if (window && renderer.AttachWindow(*window)) imgui = ImGuiOverlay::Create(*window, renderer, overlay);
    if (window && !window->IsOffscreen()) world->GetSubsystem<AudioSystem>().OpenDevice();
    if (reload) overlay.Add(reload.get());
    if (settings.profiler) world->GetSubsystem<ProfilerWindow>().SetOpen(true);
    const std::function<bool(World&)>& start = restarting && hooks.restart ? hooks.restart : hooks.start;
    const bool started = !settings.scenePath.empty() ? OpenScene(settings.scenePath) : !start || start(*world);
    if (!started) {
      EndPass();
      return false;
    }
    last = Clock::now();
    return true;
  }

  /// Runs one frame; false once the run is over.
  bool Frame() {
    if (!world || world->QuitRequested() || StopSignals::Received() != 0 ||
        (settings.frames >= 0 && frame >= settings.frames))
      return false;
    float dt = frame < static_cast<int>(settings.frameSeconds.size())
                   ? settings.frameSeconds[static_cast<size_t>(frame)]
                   : settings.fixedFrameSeconds;
    const auto now = Clock::now();
    if (dt <= 0) {
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    if (reload && reload->Poll(std::chrono::duration<double>(now.time_since_epoch()).count())) {
      Log::Info("live reload: the content checks clean; the game restarts on it");
      world->Quit();
      EndPass();
      return StartPass(true);
    }
    Renderer& renderer = world->GetSubsystem<Renderer>();
    input.clear();
    if (window) {
      if (!window->PollEvents(input)) return false;
      EventSystem& events = EventSystem::Current();
      const glm::ivec4 view = window->GetViewRect();
      events.SetScreenSize(glm::vec2(view.z, view.w));
      const Overlay& overlay = world->GetSubsystem<Overlay>();
      for (const InputEvent& event : input)
        if (!overlay.Captures(event)) events.Inject(event);
    }
    // Offscreen, a frame nobody looks at is not drawn: a run to a few pictures goes at headless speed.
    const bool pictureHere =
        std::binary_search(settings.screenshotFrames.begin(), settings.screenshotFrames.end(), frame + 1);
    if (window && window->IsOffscreen())
      renderer.SetGpuDrawing(pictureHere || (WantsScreenshot() && frame + 1 == settings.frames));
    if (hooks.beforeFrame) hooks.beforeFrame(*world);
    world->Step(dt);
    if (window && renderer.DrewLastFrame()) window->Present();
    ++frame;
    if (pictureHere)
      renderer.SaveScreenshot(
          (std::filesystem::path(settings.screenshotDir) / fmt::format("frame-{:06d}.png", frame)).string());
    if (settings.progressEveryFrames > 0 && frame % settings.progressEveryFrames == 0)
      PrintProgress(*world, hooks, frame, settings.frames);
    return true;
  }

  /// Ends the run: the finish hook, the world's quit, the last screenshot; the exit code.
  int Finish() {
    if (!world) return 1;  // the game could not start
    if (const int signal = StopSignals::Received(); signal != 0)
      Log::Warning("run stopped by signal {} ({}) after {} frames", signal, signal == SIGTERM ? "SIGTERM" : "SIGINT",
                   frame);
    // Before the finish hook and the quit, which may tear down what the run built.
    const bool dumped = settings.dumpScenePath.empty() || WriteSceneDump(*world, settings.dumpScenePath);
    int exitCode = hooks.finish ? hooks.finish(*world) : 0;
    if (!dumped && exitCode == 0) exitCode = 1;
    world->Quit();
    Log::Info("run ended after {} frames, {:.2f} s of game time", frame, Time::TimeAsDouble());
    const auto missed = std::upper_bound(settings.screenshotFrames.begin(), settings.screenshotFrames.end(), frame);
    if (missed != settings.screenshotFrames.end())
      Log::Warning("--screenshot-at: the run ended after frame {}; frame {} and later were not taken", frame, *missed);
    Renderer& renderer = world->GetSubsystem<Renderer>();
    if (WantsScreenshot()) {
      // The run may have ended before the frame it expected to draw last.
      if (!renderer.DrewLastFrame()) {
        renderer.SetGpuDrawing(true);
        renderer.Render();
      }
      if (renderer.SaveScreenshot(settings.screenshotPath)) {
        const FrameStats& stats = renderer.GetStats();
        const UiRenderer* ui = world->FindSubsystem<UiRenderer>();
        Log::Info(
            "screenshot written to {} (last frame: 3D {} draw calls, {} triangles, {} instances; UI {} draw calls)",
            settings.screenshotPath, stats.drawCalls, stats.triangles, stats.instances,
            ui ? ui->GetStats().drawCalls : 0);
      } else if (exitCode == 0) {
        exitCode = 1;
      }
    }
    EndPass();
    return exitCode;
  }

 private:
  using Clock = std::chrono::steady_clock;

  bool WantsScreenshot() const { return !settings.screenshotPath.empty(); }

  void EndPass() {
    imgui.reset();
    world->GetSubsystem<Renderer>().DetachWindow();
    world.reset();
  }

  const RunSettings settings;
  const GameHooks hooks;
  const StopSignals stopSignals;
  std::unique_ptr<Window> window;
  // The world's overlay lists the reload's panel, so the world goes before it.
  std::unique_ptr<LiveReload> reload;
  std::unique_ptr<World> world;
  // Declared after the world, so that it goes first: it unhooks itself from the renderer and overlay.
  std::unique_ptr<ImGuiOverlay> imgui;
  std::vector<InputEvent> input;
  Clock::time_point last;
  int frame = 0;
};

}  // namespace

int RunGame(const RunSettings& settings, const GameHooks& hooks) {
  if (!settings.assetsDir.empty()) Content::SetDefaultAssetsDir(settings.assetsDir);
  if (!settings.checkContentDir.empty()) {
    // Every problem is printed below; the log's copy of each on the console would say it twice.
    Log::SetConsole(true, LogLevel::Error);
    const int problems = CheckContent(settings.checkContentDir, std::cout, hooks.checkContent);
    std::cout << (problems == 0 ? "content checks clean\n" : fmt::format("{} content problem(s)\n", problems));
    return problems == 0 ? 0 : 1;
  }
  if (!settings.schemaDir.empty()) {
    std::string error;
    const int written = WriteContentSchemas(settings.schemaDir, error);
    if (written < 0) {
      std::cerr << "--schema: " << error << "\n";
      return 1;
    }
    std::cout << written << " schemas written to " << settings.schemaDir << "\n";
    return 0;
  }
  if (!settings.dataDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(settings.dataDir, error);
    SetDefaultStorePath((std::filesystem::path(settings.dataDir) / SAVE_FILE_NAME).string());
  }
  // The whole log of the run beside the save file, for a player's report; the console counts repeats.
  Log::OpenFile(
      (std::filesystem::path(settings.dataDir.empty() ? DefaultSaveDirectory() : settings.dataDir) / LOG_FILE_NAME)
          .string());
  Random::InitState(settings.seedGiven
                        ? settings.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // A window when there is one to show, or an offscreen one for a screenshot; headless runs draw nothing.
  std::unique_ptr<Window> window;
  const bool offscreen = !settings.screenshotPath.empty() || !settings.screenshotFrames.empty() || settings.offscreen;
  if (!settings.headless || offscreen) {
    window = Window::Open(
        {.offscreen = offscreen, .iconPath = (std::filesystem::path(settings.assetsDir) / "icon.png").string()});
    if (!window && offscreen) {
      Log::Error("offscreen drawing: no GL context could be made; no picture was written");
      return 1;
    }
    if (!window) Log::Warning("no window could be opened; running headless");
  }
  if (!settings.screenshotFrames.empty()) {
    std::error_code error;
    std::filesystem::create_directories(settings.screenshotDir, error);
  }
  std::unique_ptr<LiveReload> reload;
  if (settings.liveReload.value_or(CONTENT_CAN_CHANGE && window && !window->IsOffscreen()))
    reload = std::make_unique<LiveReload>(settings.assetsDir, hooks.checkContent);
  auto run = std::make_unique<GameRun>(settings, hooks, std::move(window), std::move(reload));
  if (!run->StartPass(false)) return 1;
#if defined(__EMSCRIPTEN__)
  // The page lives on after main returns; the run is kept for as long as the browser calls its frames.
  emscripten_set_main_loop_arg(
      [](void* state) {
        auto* live = static_cast<GameRun*>(state);
        if (live->Frame()) return;
        emscripten_cancel_main_loop();
        live->Finish();
        delete live;
      },
      run.release(), 0, false);
  return 0;
#else
  while (run->Frame()) {
  }
  return run->Finish();
#endif
}

}  // namespace Engine
