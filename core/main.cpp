// runner-shooter: the game program.

#include <cstdio>

#include "core/game_startup.h"
#include "engine/app/application.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  Engine::RunSettings settings;
  GameStartupOptions options;
  std::string sceneMode;
  // The entries point at local variables, which must outlive the ParseCommandLine call that writes
  // through them.
  const std::vector<Engine::ExtraOption> extra = {
      {"--remote-config", "Remote configuration file (JSON object of key -> value)", &options.remoteConfigPath},
      {"--scene-mode", "on: one scene per level, off: levels from level data (overrides the configuration)",
       &sceneMode},
  };
  if (auto exitCode = Engine::ParseCommandLine(argc, argv, settings, extra)) return *exitCode;
  // An empty text means the option was not given, and the configured mode stays in force.
  if (!sceneMode.empty()) {
    options.sceneMode = GameStartup::ParseOnOff(sceneMode);
    // Tests whether the text was understood, not whether the mode is on: 'off' is a valid answer.
    if (!options.sceneMode) {
      std::fprintf(stderr, "--scene-mode: expected 'on' or 'off', got '%s'\n", sceneMode.c_str());
      return 2;
    }
  }
  options.dataDir = settings.dataDir;
  options.autoplay = settings.autoplay;
  // A screenshot run with a negative frame count gets 60 frames; a count of 0 or more is kept.
  if (!settings.screenshotPath.empty() && settings.frames < 0) settings.frames = 60;
  return Engine::RunGame(settings, GameStartup::MakeHooks(std::move(options)));
}
