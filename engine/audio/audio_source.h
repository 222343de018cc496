#pragma once
// AudioSource: a component that plays a clip from its object's position.

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace Engine {

class AudioSource final : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;
  bool playOnAwake = false;  ///< plays each time the source is enabled
  bool loop = false;
  bool mute = false;

  /// Plays `clip` from the start, replacing what this source was playing.
  void Play();
  void Stop();
  bool IsPlaying() const;
  /// Plays another clip once on top of the current one, at volume × volumeScale.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

  /// Plays `clip` once at `position` on a temporary object that removes itself when the clip ends.
  static void PlayClipAtPoint(AudioClip* clip, const glm::vec3& position, float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(AudioSource);

 private:
  AudioVoice voice;
};

}  // namespace Engine
