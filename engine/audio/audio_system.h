#pragma once
// AudioSystem: plays clips through SDL2_mixer when a device is open, and records every play either way,
// so headless runs and tests can read what would have been heard. Sounds are not placed in 3D: the
// game plays its effects at the listener, and the position is only recorded.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace Engine {

class AudioClip;

struct AudioDeviceSettings {
  int frequency = 44100;
  int channels = 2;
  int chunkSamples = 1024;
};

struct AudioPlay {
  float volume = 1.0f;  ///< 0..1
  glm::vec3 position{0.0f};
  bool loop = false;
};

/// One play as heard (or, headless, as it would have been).
struct AudioRecord {
  Ref<AudioClip> clip;
  float volume = 1.0f;
  glm::vec3 position{0.0f};
  bool loop = false;
  double realTime = 0;  ///< seconds since start-up when it began
  float gameTime = 0;
  int64_t frame = 0;
};

/// A playing sound; zero means none.
struct AudioVoice {
  int slot = -1;
  uint32_t serial = 0;
};

class AudioSystem final : public Subsystem {
 public:
  static constexpr int MAX_VOICES = 32;
  static constexpr size_t RECORD_CAPACITY = 1024;

  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Current();

  /// Opens the sound device; false (logged) leaves the system silent, still recording.
  bool OpenDevice(const AudioDeviceSettings& settings = {});
  void CloseDevice();
  bool IsDeviceOpen() const { return deviceOpen; }

  /// Plays `clip` once (or looping); the voice is invalid when nothing could start.
  AudioVoice Play(AudioClip& clip, const AudioPlay& play = {});
  void Stop(AudioVoice voice);
  bool IsPlaying(AudioVoice voice) const;
  void SetVolume(AudioVoice voice, float volume);

  /// The latest plays, oldest first; at most RECORD_CAPACITY are kept.
  const std::vector<AudioRecord>& Records() const { return records; }
  void ClearRecords() { records.clear(); }
  /// Every play asked for since the system was made, heard or not; unlike Records(), never trimmed.
  uint64_t GetPlayCount() const { return playCount; }

 private:
  struct Voice {
    uint32_t serial = 0;
    double endTime = 0;  ///< real seconds; headless only
    bool loop = false;
  };
  int FreeHeadlessSlot() const;

  std::array<Voice, MAX_VOICES> voices{};
  uint32_t nextSerial = 1;
  uint64_t playCount = 0;
  bool deviceOpen = false;
  std::vector<AudioRecord> records;
};

}  // namespace Engine
