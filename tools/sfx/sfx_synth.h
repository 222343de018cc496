#pragma once
// The game's sound effects, synthesised from tones, noise and envelopes. Deterministic: the same build
// always writes the same files.

#include <span>
#include <string_view>

#include "engine/audio/pcm_sound.h"

namespace Sfx {

constexpr int SAMPLE_RATE = 44100;
/// Peak level of every effect, as a fraction of full scale; leaves headroom for overlapping sounds.
constexpr float PEAK = 0.8f;

struct Effect {
  std::string_view name;  ///< file stem: assets/sounds/<name>.wav
  Engine::PcmSound (*make)();
};

std::span<const Effect> Effects();

}  // namespace Sfx
