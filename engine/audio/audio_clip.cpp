/*
 * Holds a sound first as encoded bytes and later as a decoded mixer chunk. Loading measures a WAV
 * through SDL alone, while an OGG has no length until it is decoded. GetNativeChunk makes the
 * switch once the mixer is open, then drops the bytes and measures the length again.
 */
#include "engine/audio/audio_clip.h"

#include "engine/content/content.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace Engine {

REFLECT_TYPE(AudioClip) {}

namespace {

// Seconds of a WAV in any format SDL reads; no audio device is needed for this.
float WavLength(const std::vector<uint8_t>& bytes) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &buffer, &length))
    return -1.0f;
  SDL_FreeWAV(buffer);
  // Bytes per sample frame: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 bytes at 44100 Hz last 1
  // second.
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  return frameBytes > 0 && format.freq > 0 ? static_cast<float>(length / frameBytes) / static_cast<float>(format.freq) : 0;
}

// The mixer converts a chunk to the device's format as it loads, so the length comes from the
// device's rate and channels, not the file's.
float ChunkLength(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0) return 0.0f;
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return frameBytes > 0 ? static_cast<float>(chunk->alen / frameBytes) / static_cast<float>(frequency) : 0.0f;
}

bool IsMixerOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

}  // namespace

AudioClip::~AudioClip() {
  if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

std::unique_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Warning("{}: cannot open the sound file", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto clip = Asset::Make<AudioClip>(std::filesystem::path(path).stem().string());
  const bool isOgg = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS");
  if (!isOgg) {
    const float length = WavLength(bytes);
    // Only an unreadable WAV gives -1; a length of 0 is accepted.
    if (length < 0) {
      Log::Warning("{}: not a sound file SDL can read ({})", path, SDL_GetError());
      return nullptr;
    }
    clip->lengthSeconds = length;
  }
  clip->bytes = std::move(bytes);
  // With the mixer open, decoding now makes a broken file fail here instead of at its first play.
  if (IsMixerOpen() && !clip->GetNativeChunk()) return nullptr;
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromPcm(const PcmSound& sound, std::string name) {
  auto clip = Asset::Make<AudioClip>(std::move(name));
  // Stored as WAV bytes, so made samples take the same decoding path as a loaded file.
  clip->bytes = sound.EncodeWav();
  clip->lengthSeconds = sound.DurationSeconds();
  return clip;
}

void* AudioClip::GetNativeChunk() {
  // A closed mixer returns null without setting chunkFailed, so a later call can still succeed; a
  // failed decode is neither retried nor logged again.
  if (chunk || chunkFailed || !IsMixerOpen()) return chunk;
  auto* made = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!made) {
    chunkFailed = true;
    Log::Warning("{}: the sound cannot be decoded ({})", GetPath().empty() ? GetName() : GetPath(), Mix_GetError());
    return nullptr;
  }
  chunk = made;
  lengthSeconds = ChunkLength(made);
  // Swapping with an empty vector releases the memory, which clear() would keep. The chunk has its
  // own decoded samples by now.
  std::vector<uint8_t>().swap(bytes);
  return chunk;
}

}  // namespace Engine

namespace Engine {
namespace {

std::unique_ptr<Asset> LoadClipAsset(const std::string& absolutePath, const std::string&) {
  return AudioClip::LoadFromFile(absolutePath);
}

// Sound files under assets/ become clips wherever content refers to them.
[[maybe_unused]] const bool clipLoadersRegistered = [] {
  Content::RegisterLoader(".wav", &LoadClipAsset);
  Content::RegisterLoader(".ogg", &LoadClipAsset);
  return true;
}();

}  // namespace
}  // namespace Engine
