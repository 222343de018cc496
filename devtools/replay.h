#pragma once
// Replays: a run written down as everything it depends on (the seed, every frame's time, the game's
// options, the starting save store, the remote configuration, a hash of the content) and every input
// event in reference-canvas units (1080 x 1920), with the world's state hash every few seconds and at the
// end. Played
// back headless into a scratch store, the same frames must reach the same states: a player's run, or a
// designer's, can be reproduced and its first divergence found.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/render/input_event.h"
#include "engine/storage/key_value_store.h"

namespace Replay {

/// Frames between two state hashes (3 s at 60 frames a second).
inline constexpr int CHECKPOINT_FRAMES = 180;

/// Every file under the assets folder, its path and its bytes, as one hash (hex).
std::string ContentHash(const std::string& assetsDir);

struct Checkpoint {
  int64_t frame = 0;  ///< the state after this many frames
  uint64_t hash = 0;
};

struct Input {
  int64_t frame = 0;         ///< injected before this frame (0-based)
  Engine::InputEvent event;  ///< as injected; its position is the view's pixels at the time
  double x = 0, y = 0;       ///< the position in reference-canvas units, which the replay goes by
};

struct Recording {
  std::string options;  ///< the game's options as a JSON object, written and read by the program
  uint64_t seed = 0;
  std::string contentHash;
  std::string remoteConfig;  ///< the JSON in force at the start; empty: none
  glm::vec2 screen{0.0f};    ///< the game view, pixels
  std::vector<Engine::StoredValue> store;
  std::vector<float> frames;  ///< every frame's seconds
  std::vector<Input> input;
  std::vector<Checkpoint> checkpoints;
};

/// Wraps `hooks` so that the run is recorded and written to `path` when it ends (a path that cannot be
/// written makes the exit code 1). `recording` holds what the program knows before the start; the
/// store, the screen, the frames, the input and the checkpoints are added as the run goes.
void Record(Engine::GameHooks& hooks, std::string path, Recording recording);

/// The replay in `path`; none, with `error` saying why, when it cannot be read.
std::optional<Recording> Read(const std::string& path, std::string& error);

/// Wraps `hooks` so that they play `recording`'s input into the run and compare its checkpoints; the
/// store is filled before the game starts. At the end the run prints "replay matches" and exits 0, or
/// names the first checkpoint that differs and exits 1. The settings must run recording.frames.
void Play(Engine::GameHooks& hooks, std::shared_ptr<const Recording> recording);

}  // namespace Replay
