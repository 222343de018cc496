/*
 * Writes a run down and plays it back under the same conditions. Recording turns the options into
 * JSON, fixes the seed, notes the content hash and the remote configuration, and hands them to
 * Replay::Record together with the loop's hooks. Playing refuses other content, rebuilds options
 * and settings from the file, and runs the game in a scratch folder with the recorded seed and
 * frame times. The two option functions must agree on their keys, because a missing key that the
 * reader asks for is an error.
 */
#include "app/replays.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "devtools/replay.h"
#include "engine/content/content.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"

using nlohmann::json;

std::string ReplayOptionsJson(const GameStartupOptions& options, const Engine::RunSettings& settings) {
  // An unset optional is written as null and not left out: no level gives "level":null, level 4
  // gives "level":4. The reader can so tell "not given" from a damaged file.
  json out = {{"level", options.levelNumber ? json(*options.levelNumber) : json()},
              {"sceneMode", options.sceneMode ? json(*options.sceneMode) : json()},
              {"finishLevel", options.finishWon ? json(*options.finishWon ? "won" : "lost") : json()},
              {"finishAfter", options.finishAfterSeconds},
              {"quitAfterLevel", options.quitAfterLevel},
              {"developer", options.developer},
              {"scene", settings.scenePath},
              {"autoplay", options.autoplay},
              {"skill", options.autoplaySkill}};
  return out.dump();
}

bool ApplyReplayOptions(const std::string& text, GameStartupOptions& options, Engine::RunSettings& settings,
                        std::string& error) {
  try {
    // Malformed text, a missing key in at() and a wrong type in get() all throw kinds of
    // json::exception, so one catch covers them. Fields set before the throw stay set, so the
    // caller must drop both objects on false.
    const json in = json::parse(text);
    if (!in.at("level").is_null()) options.levelNumber = in["level"].get<int>();
    if (!in.at("sceneMode").is_null()) options.sceneMode = in["sceneMode"].get<bool>();
    if (!in.at("finishLevel").is_null()) options.finishWon = in["finishLevel"].get<std::string>() == "won";
    options.finishAfterSeconds = in.at("finishAfter").get<float>();
    options.quitAfterLevel = in.at("quitAfterLevel").get<int>();
    options.developer = in.at("developer").get<bool>();
    // The recorded "autoplay" is not applied, so no bot is made in a replay; the input comes from
    // the recording.
    options.autoplaySkill = in.at("skill").get<std::string>();
    settings.scenePath = in.at("scene").get<std::string>();
    return true;
  } catch (const json::exception& e) {
    error = std::string("the recorded options cannot be read: ") + e.what();
    return false;
  }
}

std::string RemoteConfigInForce(const GameStartupOptions& options, const Engine::RunSettings& settings) {
  const std::filesystem::path path =
      !options.remoteConfigPath.empty()
          ? std::filesystem::path(options.remoteConfigPath)
          : std::filesystem::path(settings.dataDir.empty() ? Engine::DefaultSaveDirectory() : settings.dataDir) /
                "remote_config.json";
  std::ifstream in(path);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
  const json parsed = json::parse(text.str(), nullptr, false);
  return parsed.is_discarded() ? std::string() : parsed.dump();
}

void RecordRun(Engine::GameHooks& hooks, const std::string& path, const GameStartupOptions& options,
               Engine::RunSettings& settings) {
  // Without a given seed the clock supplies one. It must be set before recording.seed copies it,
  // so that the run and the file hold the same number.
  if (!settings.seedGiven) {
    settings.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    settings.seedGiven = true;
  }
  settings.liveReload = false;
  Replay::Recording recording;
  recording.options = ReplayOptionsJson(options, settings);
  recording.seed = settings.seed;
  recording.contentHash =
      Replay::ContentHash(settings.assetsDir.empty() ? Engine::Content::DefaultAssetsDir() : settings.assetsDir);
  recording.remoteConfig = RemoteConfigInForce(options, settings);
  Replay::Record(hooks, path, std::move(recording));
}

int PlayReplay(const std::string& path, const Engine::RunSettings& given) {
  std::string error;
  std::optional<Replay::Recording> recording = Replay::Read(path, error);
  if (!recording) {
    std::fprintf(stderr, "--replay: %s\n", error.c_str());
    return 2;
  }
  const std::string now = Replay::ContentHash(given.assetsDir);
  if (now != recording->contentHash) {
    std::fprintf(stderr, "--replay %s: recorded with other content, hash %s, now %s\n", path.c_str(),
                 recording->contentHash.c_str(), now.c_str());
    return 2;
  }
  // Fresh objects, so that of the replaying command line only the fields copied from given below
  // have an effect.
  GameStartupOptions options;
  Engine::RunSettings settings;
  if (!ApplyReplayOptions(recording->options, options, settings, error)) {
    std::fprintf(stderr, "--replay %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  // A scratch store, so that the replay neither reads nor changes the player's own.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("runner-shooter-replay-" + std::to_string(getpid()));
  // The process id keeps replays running at the same time apart; clearing first removes what an
  // earlier process with the same id may have left.
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  settings.assetsDir = given.assetsDir;
  settings.dataDir = options.dataDir = scratch.string();
  // With no recorded configuration the path stays empty, and the new scratch folder holds no
  // remote_config.json to fall back on.
  if (!recording->remoteConfig.empty()) {
    options.remoteConfigPath = (scratch / "replayed_remote_config.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(options.remoteConfigPath) << recording->remoteConfig;
  }
  settings.headless = true;
  settings.seed = recording->seed;
  settings.seedGiven = true;
  // One frame per recorded time: 600 entries give a run of 600 frames.
  settings.frames = static_cast<int>(recording->frames.size());
  settings.frameSeconds = recording->frames;
  settings.progressEveryFrames = given.progressEveryFrames;
  settings.liveReload = false;
  // Pictures of the replayed frames, so that a recorded run can be looked at frame by frame.
  settings.screenshotPath = given.screenshotPath;
  settings.screenshotFrames = given.screenshotFrames;
  settings.screenshotDir = given.screenshotDir;
  Engine::GameHooks hooks = GameStartup::MakeHooks(options);
  // Moves the recording away, so the settings taken from it must be filled before this.
  Replay::Play(hooks, std::make_shared<const Replay::Recording>(std::move(*recording)));
  const int code = Engine::RunGame(settings, hooks);
  // Services and store are shut before the scratch folder they worked in is removed.
  Engine::ResetServices();
  Engine::KeyValueStore::Current().Close();
  std::filesystem::remove_all(scratch);
  return code;
}
