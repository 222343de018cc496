/*
 * Turns PCM samples into WAV bytes and back. Both directions go through small helpers that handle
 * the low byte first, so the result does not depend on the machine's byte order. The decoder walks
 * the chunks in file order and needs the format before the samples. It fills the caller's sound as
 * it goes, so a decode that fails late can leave the new format in it.
 */
#include "engine/audio/pcm_sound.h"

#include <cstring>
#include <fstream>

namespace Engine {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
// The caller must have checked that two bytes can be read at `at`. Bytes 0x44 0xAC give 0xAC44,
// which is 44100.
uint32_t Get16(const uint8_t* at) { return at[0] | (at[1] << 8); }
uint32_t Get32(const uint8_t* at) { return Get16(at) | (Get16(at + 2) << 16); }

}  // namespace

float PcmSound::DurationSeconds() const {
  if (sampleRate <= 0 || channels <= 0) return 0.0f;
  // Dividing by the channels first counts whole frames: 88200 stereo samples at 44100 Hz are 44100
  // frames, so one second.
  return static_cast<float>(samples.size() / static_cast<size_t>(channels)) / static_cast<float>(sampleRate);
}

std::vector<uint8_t> PcmSound::EncodeWav() const {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The size leaves out the tag and the size field itself: 200 data bytes give 236 here and 244 in
  // all.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(out, static_cast<uint32_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
  return out;
}

bool PcmSound::DecodeWav(std::span<const uint8_t> bytes, PcmSound& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = Get32(chunk + 4);
    // Subtracting cannot wrap, because the loop condition leaves at least 8 bytes after `at`;
    // adding a huge size to `at` could.
    if (size > bytes.size() - at - 8) {
      error = "chunk runs past the end of the file";
      return false;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || Get16(body) != 1 || Get16(body + 14) != 16) {
        error = "only 16-bit PCM is read";
        return false;
      }
      out.channels = static_cast<int>(Get16(body + 2));
      out.sampleRate = static_cast<int>(Get32(body + 4));
      if (out.channels <= 0 || out.sampleRate <= 0) {
        error = "no channels or no sample rate";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "sample data before the format";
        return false;
      }
      // An odd last byte is dropped: 5 bytes give 2 samples. Decoding ends with this chunk, so
      // later ones are not looked at.
      out.samples.resize(size / 2);
      for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<int16_t>(Get16(body + 2 * i));
      return true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no sample data" : "no format";
  return false;
}

bool PcmSound::WriteWavFile(const std::string& path, std::string& error) const {
  const std::vector<uint8_t> bytes = EncodeWav();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers it too.
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace Engine
