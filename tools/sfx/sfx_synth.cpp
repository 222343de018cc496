#include "tools/sfx/sfx_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Sfx {

namespace {

constexpr float TWO_PI = 6.28318530718f;

// The effects are built as float signals, then normalised and converted once.
using Signal = std::vector<float>;

Signal Silence(float seconds) { return Signal(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f); }

/// Attack, then exponential decay to the end: the shape of a struck or plucked sound.
float Envelope(float t, float length, float attack, float decayRate) {
  if (t < attack) return t / attack;
  const float tail = std::max(0.0f, 1.0f - (t - attack) / std::max(length - attack, 1e-4f));
  return std::exp(-decayRate * (t - attack)) * tail;
}

/// A tone whose frequency glides from `from` to `to` Hz (exponentially), added into `out` at `start` s.
void Sweep(Signal& out, float start, float length, float from, float to, float gain, float attack, float decay,
           float squareness = 0.0f) {
  float phase = 0;
  const size_t first = static_cast<size_t>(start * SAMPLE_RATE);
  const size_t count = static_cast<size_t>(length * SAMPLE_RATE);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / SAMPLE_RATE;
    const float frequency = from * std::pow(to / from, t / length);
    phase += TWO_PI * frequency / SAMPLE_RATE;
    const float sine = std::sin(phase);
    // Blending toward a soft square gives the bright, game-like timbre without aliasing much.
    const float tone = sine * (1 - squareness) + std::tanh(4 * sine) * squareness;
    out[first + i] += gain * tone * Envelope(t, length, attack, decay);
  }
}

/// Low-passed white noise from a fixed-seed generator.
void Noise(Signal& out, float start, float length, float gain, float attack, float decay, float smoothing,
           uint32_t seed) {
  uint32_t state = seed;
  float low = 0;
  const size_t first = static_cast<size_t>(start * SAMPLE_RATE);
  const size_t count = static_cast<size_t>(length * SAMPLE_RATE);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    low += (white - low) * (1.0f - smoothing);
    const float t = static_cast<float>(i) / SAMPLE_RATE;
    out[first + i] += gain * low * Envelope(t, length, attack, decay);
  }
}

Engine::PcmSound Finish(Signal signal) {
  // A short fade at the end so that no effect stops with a click.
  const size_t fade = std::min<size_t>(signal.size(), SAMPLE_RATE / 200);
  for (size_t i = 0; i < fade; ++i) signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  float peak = 0;
  for (float s : signal) peak = std::max(peak, std::abs(s));
  const float scale = peak > 0 ? PEAK / peak : 0.0f;
  Engine::PcmSound sound;
  sound.sampleRate = SAMPLE_RATE;
  sound.channels = 1;
  sound.samples.reserve(signal.size());
  for (float s : signal)
    sound.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f)));
  return sound;
}

Engine::PcmSound Shot() {
  Signal s = Silence(0.14f);
  Noise(s, 0, 0.14f, 0.9f, 0.002f, 30, 0.35f, 7);
  Sweep(s, 0, 0.12f, 900, 180, 0.6f, 0.001f, 25, 0.6f);
  return Finish(std::move(s));
}

Engine::PcmSound Hit() {
  Signal s = Silence(0.18f);
  Sweep(s, 0, 0.18f, 170, 55, 1.0f, 0.002f, 18);
  Noise(s, 0, 0.06f, 0.5f, 0.001f, 50, 0.7f, 11);
  return Finish(std::move(s));
}

Engine::PcmSound Coin() {
  Signal s = Silence(0.32f);
  Sweep(s, 0, 0.08f, 988, 988, 0.7f, 0.002f, 8, 0.3f);
  Sweep(s, 0.07f, 0.25f, 1319, 1319, 0.8f, 0.002f, 10, 0.3f);
  return Finish(std::move(s));
}

Engine::PcmSound GunReady() {
  Signal s = Silence(0.4f);
  Sweep(s, 0, 0.3f, 300, 900, 0.7f, 0.01f, 3, 0.4f);
  Sweep(s, 0.25f, 0.15f, 1200, 1200, 0.5f, 0.003f, 20, 0.2f);
  Noise(s, 0.25f, 0.05f, 0.3f, 0.001f, 60, 0.2f, 23);
  return Finish(std::move(s));
}

Engine::PcmSound Upgrade() {
  Signal s = Silence(0.5f);
  constexpr std::array<float, 4> NOTES = {523.25f, 659.25f, 783.99f, 1046.5f};  // C E G C
  for (size_t i = 0; i < NOTES.size(); ++i)
    Sweep(s, 0.07f * static_cast<float>(i), 0.5f - 0.07f * static_cast<float>(i), NOTES[i], NOTES[i], 0.5f, 0.004f, 9,
          0.35f);
  return Finish(std::move(s));
}

Engine::PcmSound Bounce() {
  Signal s = Silence(0.35f);
  // A quick dip and rise in pitch: the "boing" of a spring.
  Sweep(s, 0, 0.1f, 420, 160, 0.9f, 0.003f, 4);
  Sweep(s, 0.1f, 0.25f, 160, 520, 0.9f, 0.005f, 9);
  return Finish(std::move(s));
}

Engine::PcmSound Win() {
  Signal s = Silence(1.1f);
  constexpr std::array<float, 5> NOTES = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
  for (size_t i = 0; i < NOTES.size(); ++i) {
    const float start = 0.12f * static_cast<float>(i);
    const float length = i + 1 == NOTES.size() ? 1.1f - start : 0.3f;
    Sweep(s, start, length, NOTES[i], NOTES[i], 0.5f, 0.005f, i + 1 == NOTES.size() ? 2.5f : 7.0f, 0.4f);
    Sweep(s, start, length, NOTES[i] * 2, NOTES[i] * 2, 0.15f, 0.005f, 9, 0);
  }
  return Finish(std::move(s));
}

// Four bars of C, A minor, F and G at 120 beats a minute: soft bass on the beats, a plucked arpeggio on
// the eighths. Every note dies away inside the loop, so the end joins the start without a seam.
Engine::PcmSound Music() {
  constexpr float BEAT = 0.5f;
  constexpr int BARS = 4;
  Signal s = Silence(BEAT * 4 * BARS);
  constexpr std::array<std::array<float, 4>, BARS> CHORDS = {{
      {130.81f, 261.63f, 329.63f, 392.00f},  // C
      {110.00f, 220.00f, 261.63f, 329.63f},  // A minor
      {87.31f, 174.61f, 220.00f, 261.63f},   // F
      {98.00f, 196.00f, 246.94f, 293.66f},   // G
  }};
  constexpr std::array<int, 8> ARPEGGIO = {1, 2, 3, 2, 1, 2, 3, 2};
  for (int bar = 0; bar < BARS; ++bar) {
    const auto& chord = CHORDS[static_cast<size_t>(bar)];
    const float barStart = BEAT * 4 * static_cast<float>(bar);
    for (int beat = 0; beat < 4; ++beat)
      Sweep(s, barStart + BEAT * static_cast<float>(beat), BEAT * 0.95f, chord[0], chord[0], 0.55f, 0.01f, 5);
    for (size_t eighth = 0; eighth < ARPEGGIO.size(); ++eighth) {
      const float note = chord[static_cast<size_t>(ARPEGGIO[eighth])] * 2;
      Sweep(s, barStart + BEAT * 0.5f * static_cast<float>(eighth), BEAT * 0.5f, note, note, 0.22f, 0.004f, 9, 0.25f);
    }
  }
  return Finish(std::move(s));
}

constexpr Effect EFFECTS[] = {
    {"shot", &Shot},       {"hit", &Hit},       {"coin", &Coin}, {"gun_ready", &GunReady},
    {"upgrade", &Upgrade}, {"bounce", &Bounce}, {"win", &Win},   {"music", &Music},
};

}  // namespace

std::span<const Effect> Effects() { return EFFECTS; }

}  // namespace Sfx
