/*
 * Captures a run of the game as JSON and plays it back, checking by state hashes that both runs go
 * the same way. Record and Play each wrap the start, beforeFrame and finish hooks already set, and
 * their closures share one heap-held state because they outlive the call. Record writes its file
 * in finish; Read turns such a file back into the Recording that Play feeds in. Both must hash,
 * call the earlier hook and handle input in the same order within a frame, or equal runs would
 * compare as different.
 */
#include "devtools/replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "devtools/state_hash.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"

namespace Replay {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int FORMAT = 1;
// Input is kept in the units of the UI's reference canvas, so a replay does not depend on the window.
constexpr double REFERENCE_WIDTH = 1080, REFERENCE_HEIGHT = 1920;

// Indexed by the numeric value of InputEventType in both directions, so the order must follow the
// enum's. The names are stored in the files: after renaming one, EventFrom rejects replays that
// hold the old name.
constexpr const char* EVENT_NAMES[] = {"PointerDown", "PointerMove", "PointerUp", "KeyDown",
                                       "KeyUp",       "TextInput",   "FocusLost"};

// Folds bytes into a running FNV-1a hash: xor first, then multiply, wrapping at 64 bits. Two calls
// give the same result as one call over the joined bytes, so a caller must add its own separators.
void Mix(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
}

// Writes x and y from the Input, in reference units, not the event's own position. Unset repeat
// and modifiers are left out, since EventFrom reads their absence as false.
json EventJson(const Input& input) {
  const Engine::InputEvent& e = input.event;
  json entry = {{"frame", input.frame}, {"event", EVENT_NAMES[static_cast<int>(e.type)]}};
  switch (e.type) {
    case Engine::InputEventType::PointerDown:
    case Engine::InputEventType::PointerMove:
    case Engine::InputEventType::PointerUp:
      entry["pointer"] = e.pointerId;
      entry["touch"] = e.pointerKind == Engine::PointerKind::Touch;
      entry["x"] = input.x;
      entry["y"] = input.y;
      if (e.type == Engine::InputEventType::PointerMove) entry["pressed"] = e.pressed;
      break;
    case Engine::InputEventType::KeyDown:
    case Engine::InputEventType::KeyUp:
      entry["key"] = e.keyCode;
      if (e.repeat) entry["repeat"] = true;
      if (e.shift || e.ctrl || e.alt) entry["modifiers"] = {e.shift, e.ctrl, e.alt};
      break;
    case Engine::InputEventType::TextInput:
      entry["text"] = std::string(e.text);
      break;
    case Engine::InputEventType::FocusLost:
      break;
  }
  return entry;
}

Input EventFrom(const json& entry) {
  Input input{.frame = entry.at("frame").get<int64_t>(), .event = {}};
  Engine::InputEvent& e = input.event;
  const std::string name = entry.at("event").get<std::string>();
  const auto* found = std::find(std::begin(EVENT_NAMES), std::end(EVENT_NAMES), name);
  if (found == std::end(EVENT_NAMES)) throw std::runtime_error("unknown input event '" + name + "'");
  e.type = static_cast<Engine::InputEventType>(found - std::begin(EVENT_NAMES));
  if (entry.contains("x")) {
    e.pointerId = entry.at("pointer").get<int>();
    e.pointerKind = entry.value("touch", false) ? Engine::PointerKind::Touch : Engine::PointerKind::Mouse;
    input.x = entry.at("x").get<double>();
    input.y = entry.at("y").get<double>();
    e.pressed = entry.value("pressed", false);
  }
  e.keyCode = entry.value("key", 0);
  e.repeat = entry.value("repeat", false);
  if (const auto modifiers = entry.find("modifiers"); modifiers != entry.end()) {
    e.shift = modifiers->at(0).get<bool>();
    e.ctrl = modifiers->at(1).get<bool>();
    e.alt = modifiers->at(2).get<bool>();
  }
  const std::string text = entry.value("text", std::string());
  std::strncpy(e.text, text.c_str(), sizeof(e.text) - 1);
  return input;
}

// Names the value's key after its type, so that an int 1, a float 1 and a bool true stay distinct
// and Play restores each with the type it had.
json StoreJson(const std::vector<Engine::StoredValue>& store) {
  json entries = json::array();
  for (const Engine::StoredValue& stored : store) {
    json entry = {{"key", stored.key}};
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int>) entry["int"] = value;
          if constexpr (std::is_same_v<T, float>) entry["float"] = value;
          if constexpr (std::is_same_v<T, bool>) entry["bool"] = value;
          if constexpr (std::is_same_v<T, std::string>) entry["string"] = value;
        },
        stored.value);
    entries.push_back(std::move(entry));
  }
  return entries;
}

Engine::StoredValue StoredFrom(const json& entry) {
  Engine::StoredValue stored{.key = entry.at("key").get<std::string>(), .value = 0};
  if (entry.contains("int")) stored.value = entry["int"].get<int>();
  if (entry.contains("float")) stored.value = entry["float"].get<float>();
  if (entry.contains("bool")) stored.value = entry["bool"].get<bool>();
  if (entry.contains("string")) stored.value = entry["string"].get<std::string>();
  return stored;
}

bool Write(const std::string& path, const Recording& r) {
  json input = json::array();
  for (const Input& event : r.input) input.push_back(EventJson(event));
  json checkpoints = json::array();
  for (const Checkpoint& checkpoint : r.checkpoints)
    checkpoints.push_back({{"frame", checkpoint.frame}, {"hash", StateHash::Hex(checkpoint.hash)}});
  // options and remoteConfig arrive as JSON text and are embedded parsed, so invalid text throws
  // here. An empty remoteConfig cannot be parsed, hence the null, which Read turns back into an
  // empty string.
  const json file = {{"replay", FORMAT},
                     {"options", json::parse(r.options)},
                     {"seed", r.seed},
                     {"contentHash", r.contentHash},
                     {"remoteConfig", r.remoteConfig.empty() ? json() : json::parse(r.remoteConfig)},
                     {"screen", {r.screen.x, r.screen.y}},
                     {"store", StoreJson(r.store)},
                     {"frames", r.frames},
                     {"input", std::move(input)},
                     {"checkpoints", std::move(checkpoints)}};
  std::ofstream out(path);
  out << file.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

std::string ContentHash(const std::string& assetsDir) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code overloads report through `ec` instead of throwing; a directory that cannot be
  // opened gives the end iterator at once, and the result is then the hash of no files.
  for (auto it = fs::recursive_directory_iterator(assetsDir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), assetsDir, ec).generic_string());
  }
  // Directory iteration has no specified order, while the hash depends on it.
  std::sort(files.begin(), files.end());
  uint64_t hash = 1469598103934665603ull;
  std::vector<char> bytes;
  for (const std::string& file : files) {
    // The + 1 takes in the name's terminating zero, which parts name from content: file "a"
    // holding "bc" and file "ab" holding "c" would otherwise feed the same bytes.
    Mix(hash, file.data(), file.size() + 1);
    std::ifstream in(fs::path(assetsDir) / file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Mix(hash, bytes.data(), bytes.size());
  }
  return StateHash::Hex(hash);
}

void Record(Engine::GameHooks& hooks, std::string path, Recording recording) {
  auto state = std::make_shared<Recording>(std::move(recording));
  const auto start = hooks.start;
  hooks.start = [state, start](Engine::World& world) {
    // Copied before the earlier start hook runs, so that what it writes to the store is not taken
    // for the state the run began with.
    state->store = Engine::KeyValueStore::Current().Entries();
    return !start || start(world);
  };
  const auto beforeFrame = hooks.beforeFrame;
  hooks.beforeFrame = [state, beforeFrame](Engine::World& world) {
    const int64_t frame = Engine::Time::FrameCount();
    // The delta known now belongs to the frame just finished: at frame 1 it is the length of frame
    // 0. Frame 0 therefore has nothing to add, and the last length is left to finish.
    if (frame > 0) state->frames.push_back(Engine::Time::UnscaledDeltaTime());
    if (frame > 0 && frame % CHECKPOINT_FRAMES == 0) state->checkpoints.push_back({frame, StateHash::OfWorld()});
    if (beforeFrame) beforeFrame(world);
    // Everything this frame will see, from the window and from the bot alike.
    const Engine::EventSystem& events = Engine::EventSystem::Current();
    const glm::vec2 screen = events.GetScreenSize();
    if (frame == 0) state->screen = screen;
    // Each event is scaled by the screen size of its own frame, so resizing the window midway
    // keeps positions comparable: x 270 on a screen 540 wide is stored as 270 * 1080 / 540 = 540.
    for (const Engine::InputEvent& event : events.Pending())
      state->input.push_back({.frame = frame,
                              .event = event,
                              .x = static_cast<double>(event.position.x) * REFERENCE_WIDTH / screen.x,
                              .y = static_cast<double>(event.position.y) * REFERENCE_HEIGHT / screen.y});
  };
  const auto finish = hooks.finish;
  hooks.finish = [state, finish, path](Engine::World& world) {
    // The end state too, so that a run shorter than a checkpoint's period (a few seconds in a window that
    // draws slowly) is still compared.
    const int64_t frames = Engine::Time::FrameCount();
    if (frames > 0 && (state->checkpoints.empty() || state->checkpoints.back().frame != frames))
      state->checkpoints.push_back({frames, StateHash::OfWorld()});
    int code = finish ? finish(world) : 0;
    // After three frames beforeFrame has stored two lengths, at frames 1 and 2; the third is added
    // here.
    if (frames > static_cast<int64_t>(state->frames.size())) state->frames.push_back(Engine::Time::UnscaledDeltaTime());
    if (!Write(path, *state)) {
      Engine::Log::Error("--record {}: the replay could not be written", path);
      return 1;
    }
    Engine::Log::Info("replay of {} frames written to {}", state->frames.size(), path);
    return code;
  };
}

std::optional<Recording> Read(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // Malformed JSON, missing keys, wrong types and a hash that is no hex number all throw, so the
  // one catch below turns them into `error`.
  try {
    const json file = json::parse(in);
    if (file.value("replay", 0) != FORMAT) {
      error = path + ": not a replay of this program (format " + std::to_string(FORMAT) + ")";
      return std::nullopt;
    }
    Recording r;
    r.options = file.at("options").dump();
    r.seed = file.at("seed").get<uint64_t>();
    r.contentHash = file.at("contentHash").get<std::string>();
    if (!file.at("remoteConfig").is_null()) r.remoteConfig = file["remoteConfig"].dump();
    r.screen = {file.at("screen").at(0).get<float>(), file.at("screen").at(1).get<float>()};
    if (!(r.screen.x > 0 && r.screen.y > 0)) throw std::runtime_error("the screen has no size");
    for (const json& entry : file.at("store")) r.store.push_back(StoredFrom(entry));
    r.frames = file.at("frames").get<std::vector<float>>();
    for (const json& entry : file.at("input")) r.input.push_back(EventFrom(entry));
    for (const json& entry : file.at("checkpoints"))
      r.checkpoints.push_back(
          {entry.at("frame").get<int64_t>(), std::stoull(entry.at("hash").get<std::string>(), nullptr, 16)});
    return r;
  } catch (const std::exception& e) {
    error = path + ": not a readable replay: " + e.what();
    return std::nullopt;
  }
}

// Restores the store, the screen size and the input; the seed, options, content hash and frame
// lengths are neither applied nor compared here. The recorded input includes what a hook injected
// while recording, so an earlier beforeFrame hook that injects it again would double it.
void Play(Engine::GameHooks& hooks, std::shared_ptr<const Recording> recording) {
  // Both indexes only move forward, so input and checkpoints must be in rising frame order, as
  // Record writes them: an entry whose frame has passed would hold back all after it.
  struct Progress {
    size_t nextInput = 0;
    size_t nextCheckpoint = 0;
    std::string mismatch;
  };
  auto progress = std::make_shared<Progress>();
  // Compares the state after `frame` frames with the checkpoint due then, if one is; false on the first
  // difference, which `progress` keeps.
  const auto matches = [recording, progress](int64_t frame) {
    const auto& checkpoints = recording->checkpoints;
    if (progress->nextCheckpoint >= checkpoints.size() || checkpoints[progress->nextCheckpoint].frame != frame)
      return true;
    const uint64_t now = StateHash::OfWorld();
    const Checkpoint& expected = checkpoints[progress->nextCheckpoint++];
    // Once a mismatch is kept, later checkpoints are still consumed but not reported, so the
    // message names the first one.
    if (now == expected.hash || !progress->mismatch.empty()) return true;
    progress->mismatch = fmt::format(
        "replay differs at the checkpoint after frame {} ({:.2f} s of game time): state hash {}, recorded {}", frame,
        Engine::Time::TimeAsDouble(), StateHash::Hex(now), StateHash::Hex(expected.hash));
    return false;
  };
  const auto start = hooks.start;
  hooks.start = [recording, start](Engine::World& world) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    // Emptied first so that no key absent from the recording survives, and refilled before the
    // earlier start hook, which then finds the recorded values.
    store.DeleteAll();
    for (const Engine::StoredValue& stored : recording->store)
      std::visit([&](const auto& value) { store.Set(stored.key, value); }, stored.value);
    world.GetSubsystem<Engine::Renderer>().settings.headlessViewSize = glm::ivec2(recording->screen);
    Engine::EventSystem::Current().SetScreenSize(recording->screen);
    return !start || start(world);
  };
  const auto beforeFrame = hooks.beforeFrame;
  hooks.beforeFrame = [recording, progress, beforeFrame, matches](Engine::World& world) {
    const int64_t frame = Engine::Time::FrameCount();
    if (!matches(frame)) {
      world.Quit();
      return;
    }
    Engine::EventSystem& events = Engine::EventSystem::Current();
    // Set again each frame, so that a size changed since the last one cannot shift the pointers
    // injected below.
    events.SetScreenSize(recording->screen);
    if (beforeFrame) beforeFrame(world);
    // Comes after the earlier hook because Record reads the pending events after it; several
    // events of one frame keep their recorded order.
    while (progress->nextInput < recording->input.size() && recording->input[progress->nextInput].frame == frame) {
      const Input& input = recording->input[progress->nextInput++];
      Engine::InputEvent event = input.event;
      event.position = {static_cast<float>(input.x * recording->screen.x / REFERENCE_WIDTH),
                        static_cast<float>(input.y * recording->screen.y / REFERENCE_HEIGHT)};
      events.Inject(event);
    }
  };
  const auto finish = hooks.finish;
  hooks.finish = [recording, progress, finish, matches](Engine::World& world) {
    // The result can be dropped, since a difference is kept in `mismatch`. This comes before the
    // earlier finish hook because Record hashes the end state there too.
    matches(Engine::Time::FrameCount());
    const int code = finish ? finish(world) : 0;
    if (!progress->mismatch.empty()) {
      Engine::Log::Error("{}", progress->mismatch);
      return 1;
    }
    // The checkpoints reached did match, but one left over means the run stopped early, which also
    // counts as a failure.
    if (progress->nextCheckpoint < recording->checkpoints.size()) {
      Engine::Log::Error("replay differs: the run ended after frame {}, before the checkpoint after frame {}",
                         Engine::Time::FrameCount(), recording->checkpoints[progress->nextCheckpoint].frame);
      return 1;
    }
    Engine::Log::Info("replay matches ({} checkpoints over {} frames)", recording->checkpoints.size(),
                      recording->frames.size());
    return code;
  };
}

}  // namespace Replay
