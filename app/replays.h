#pragma once
// Recording a run and playing a replay from the command line: the options a replay keeps (a JSON
// object) and the scratch run it is played in.

#include <string>

#include "app/game_startup.h"
#include "engine/app/application.h"

/// The game's and the loop's options that a replay must repeat: the level, the level mode, the
/// forced ending, the developer configuration, the scene, and (for the reader) whether the bot played.
std::string ReplayOptionsJson(const GameStartupOptions& options, const Engine::RunSettings& settings);

/// Sets what `json` says; false, with `error`, when it is not such an object.
bool ApplyReplayOptions(const std::string& json, GameStartupOptions& options, Engine::RunSettings& settings,
                        std::string& error);

/// The remote configuration the run will read (the file named, else the data folder's), as JSON text;
/// empty when there is none or it is not JSON (the run then keeps the designer's defaults too).
std::string RemoteConfigInForce(const GameStartupOptions& options, const Engine::RunSettings& settings);

/// Makes the run of `hooks` write a replay to `path` when it ends; `settings` gets the seed fixed and
/// live reload off (a replay plays one content).
void RecordRun(Engine::GameHooks& hooks, const std::string& path, const GameStartupOptions& options,
               Engine::RunSettings& settings);

/// Plays the replay in `path` headless, against the content of `given.assetsDir`, in a scratch data
/// folder; 0 when it matches, 1 when it differs, 2 when it cannot be read or was recorded with other
/// content (each said in one line).
int PlayReplay(const std::string& path, const Engine::RunSettings& given);
