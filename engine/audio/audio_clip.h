#pragma once
// AudioClip: a sound (WAV or OGG) loaded once. The file's bytes are kept until the mixer first needs
// them, so a clip loaded before the audio device opens (or with none at all) still plays and records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/pcm_sound.h"
#include "engine/core/asset.h"

namespace Engine {

class AudioClip final : public Asset {
 public:
  AudioClip() = default;
  ~AudioClip() override;

  /// Loads a WAV or OGG file; null, with the reason logged, when it cannot be read.
  static std::unique_ptr<AudioClip> LoadFromFile(const std::string& path);
  /// A clip of code-made samples.
  static std::unique_ptr<AudioClip> FromPcm(const PcmSound& sound, std::string name = {});

  /// Seconds; 0 when unknown (an OGG loaded while no audio device is open).
  float GetLength() const { return lengthSeconds; }

  /// The mixer's chunk (Mix_Chunk*), made on first use while the device is open; null otherwise.
  void* GetNativeChunk();

  REFLECTED(AudioClip);

 private:
  std::vector<uint8_t> bytes;
  float lengthSeconds = 0.0f;
  void* chunk = nullptr;
  bool chunkFailed = false;
};

}  // namespace Engine
