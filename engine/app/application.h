#pragma once
// The program's main loop: command line, a headless run of N frames (or a window), progress output.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Content;
class World;

struct RunSettings {
  bool headless = false;
  int frames = -1;              ///< frames to run; -1 runs until the game quits
  float fixedFrameSeconds = 0;  ///< > 0: every frame lasts exactly this long (repeatable runs)
  uint64_t seed = 0;
  bool seedGiven = false;
  bool autoplay = false;        ///< headless demo input drives the game
  bool developer = false;       ///< the developer configuration: frame-rate label and developer overlays
  std::string assetsDir;        ///< content folder; the build's assets/ by default
  std::string dataDir;          ///< save file and event logs; the user's data folder by default
  std::string screenshotPath;   ///< write a PNG of the last frame and stop
  std::string checkContentDir;  ///< check the content under this folder and exit
  /// Open this scene file (relative to the assets folder) instead of the game's start-up (hooks.start).
  std::string scenePath;
  int progressEveryFrames = 300;  ///< headless progress line period; 0 silences it
};

/// An option the game adds to the command line; the parsed text lands in `value`, or, for an option
/// that takes no value, its presence in `present`.
struct ExtraOption {
  std::string flag;  ///< e.g. "--remote-config"
  std::string help;
  std::string* value = nullptr;
  bool* present = nullptr;
};

/// Parses argv into `settings`. Returns an exit code when the program should stop now (help, bad input).
std::optional<int> ParseCommandLine(int argc, char** argv, RunSettings& settings,
                                    const std::vector<ExtraOption>& extra = {});

/// Hooks that give the loop its game.
struct GameHooks {
  /// Builds the first scene into the world; false stops the run with exit code 1.
  std::function<bool(World&)> start;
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
