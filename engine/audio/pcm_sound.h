#pragma once
// PcmSound: 16-bit PCM samples and their WAV file form. Free of any audio library, so that build tools
// can write sounds with it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct PcmSound {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  ///< interleaved when channels > 1

  float DurationSeconds() const;

  /// The RIFF/WAVE file bytes (PCM, 16 bits).
  std::vector<uint8_t> EncodeWav() const;
  /// Reads a 16-bit PCM WAV; false, with `error` saying why, for anything else or for cut-off data.
  static bool DecodeWav(std::span<const uint8_t> bytes, PcmSound& out, std::string& error);
  /// Writes the WAV file; false, with `error` set, when it cannot.
  bool WriteWavFile(const std::string& path, std::string& error) const;
};

}  // namespace Engine
