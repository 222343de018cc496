#pragma once
// The program's main loop: command line, a headless run of N frames (or a window), progress output.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Content;
class World;

struct RunSettings {
  bool headless = false;
  int frames = -1;              ///< frames to run; -1 runs until the game quits
  float fixedFrameSeconds = 0;  ///< > 0: every frame lasts exactly this long (repeatable runs)
  /// Frame i lasts frameSeconds[i] (a replay of a run's own frame times); past its end, as above.
  std::vector<float> frameSeconds;
  uint64_t seed = 0;
  bool seedGiven = false;
  bool autoplay = false;        ///< headless demo input drives the game
  bool developer = false;       ///< the developer configuration: frame-rate label and developer overlays
  bool profiler = false;        ///< the profiler window open from the first frame
  std::string assetsDir;        ///< content folder; the build's assets/ by default
  std::string dataDir;          ///< save file and event logs; the user's data folder by default
  std::string screenshotPath;   ///< write a PNG of the last frame and stop
  /// Write DIR/frame-NNNNNN.png after each of these frames (1-based, ascending); only they are drawn.
  std::vector<int> screenshotFrames;
  std::string screenshotDir = ".";
  /// Draw into an offscreen window even without a screenshot to take, for a tool that takes its own
  /// pictures (a frame is drawn only when it turns the renderer's GPU drawing on).
  bool offscreen = false;
  std::string checkContentDir;  ///< check the content under this folder and exit
  std::string schemaDir;        ///< write the content format's JSON Schemas into this folder and exit
  /// Open this scene file (relative to the assets folder) instead of the game's start-up (hooks.start).
  std::string scenePath;
  /// At the end of the run, write the live world here as a scene file (openable with --scene).
  std::string dumpScenePath;
  int progressEveryFrames = 300;  ///< headless progress line period; 0 silences it
  /// Restart the game on content files saved while it runs (LiveReload); unset: on in a window
  /// on screen, off headless and offscreen.
  std::optional<bool> liveReload;
};

/// An option the game adds to the command line; the parsed text lands in `value`, or, for an option
/// that takes no value, its presence in `present`.
struct ExtraOption {
  std::string flag;  ///< e.g. "--remote-config"
  std::string help;
  std::string* value = nullptr;
  bool* present = nullptr;
};

/// "60,400,900": frame numbers of 1 or more, sorted and without repeats; none when anything else is there.
std::optional<std::vector<int>> ParseFrameList(std::string_view text);

/// Parses argv into `settings`. Returns an exit code when the program should stop now (help, bad input).
std::optional<int> ParseCommandLine(int argc, char** argv, RunSettings& settings,
                                    const std::vector<ExtraOption>& extra = {});

/// Hooks that give the loop its game.
struct GameHooks {
  /// Builds the first scene into the world; false stops the run with exit code 1.
  std::function<bool(World&)> start;
  /// Builds the game again in a fresh world after a live reload, where the player was; `start` when unset.
  std::function<bool(World&)> restart;
  /// Called once per frame before the world steps (autoplay input, scripted runs).
  std::function<void(World&)> beforeFrame;
  /// Called once per progress line with the world, to add game facts to it.
  std::function<std::string(World&)> progress;
  /// --check-content: the game's own checks of the content, after every file has been read.
  std::function<void(Content&)> checkContent;
  /// Called once when the run ends (its last frame, a quit, the window closed, SIGINT or SIGTERM), before
  /// the world is torn down; a non-zero result becomes the exit code.
  std::function<int(World&)> finish;
};

/// Runs the game until the frame count, a quit, SIGINT or SIGTERM, or (with a window) the window closing.
/// Returns the exit code.
int RunGame(const RunSettings& settings, const GameHooks& hooks);

}  // namespace Engine
