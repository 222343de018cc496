#pragma once
// How the program starts the game; main and the end-to-end tests share it. It sits above every game
// folder, so it may wire them together.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/application.h"

struct GameStartupOptions {
  std::string dataDir;            ///< event logs and the default remote configuration file; empty: the user's
  std::string remoteConfigPath;   ///< empty: <data folder>/remote_config.json when present
  std::optional<bool> sceneMode;  ///< overrides the configuration asset for this run
  bool autoplay = false;          ///< a bot plays through the event system (taps and swerves)
  std::string autoplaySkill = "good";  ///< one of AutoplaySkillNames(); checked by the caller
  uint32_t autoplaySeed = 1;           ///< the bot's own aim noise, apart from the game's random numbers
  bool developer = false;              ///< the developer configuration for this run, whatever the asset says
  int quitAfterLevel = 0;              ///< > 0: quit once that many levels are done (the next one set up)
  /// A developer shortcut to the end screens: the level is won (true) or lost (false) once
  /// finishAfterSeconds of game time have passed.
  std::optional<bool> finishWon;
  float finishAfterSeconds = 3;
  /// Start at this level number of the level list as the remote options leave it (1-based).
  std::optional<int> levelNumber;
  /// Where the run report goes when the run ends; empty: no report.
  std::string reportPath;
  /// Non-empty: once the level is built, write its picture here (LevelPreview) and quit. The run needs
  /// an offscreen window (RunSettings::offscreen).
  std::string previewPath;
};

class GameStartup {
 public:
  /// Service settings, content and the first scene into `world`; false when the first scene cannot be
  /// built. Services already installed (recorders in tests) are kept.
  static bool Start(Engine::World& world, const GameStartupOptions& options);
  /// The loop's hooks for these options.
  static Engine::GameHooks MakeHooks(GameStartupOptions options);
  /// Points the configured mode's level manager at `levelNumber` for its first load; false (logged)
  /// when the level list has no such level.
  static bool StartAtLevel(Engine::World& world, int levelNumber, bool sceneMode);
  /// "on" or "off"; none for anything else.
  static std::optional<bool> ParseOnOff(std::string_view text);
  /// "won" or "lost" (true, false); none for anything else.
  static std::optional<bool> ParseWonLost(std::string_view text);
};
