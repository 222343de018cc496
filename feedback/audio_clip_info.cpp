/*
 * Registers a sound entry's fields for reflection and builds entries made in code.
 */
#include "feedback/audio_clip_info.h"

#include <utility>

REFLECT_TYPE(AudioClipInfo) {
  type.Field("soundName", &AudioClipInfo::soundName)
      .Field("volume", &AudioClipInfo::volume)
      .Field("keyCode", &AudioClipInfo::keyCode)
      .Field("audioClip", &AudioClipInfo::audioClip);
}

// The volume is not listed, so its in-class default of 1 applies.
AudioClipInfo::AudioClipInfo(std::string name, Engine::Ref<Engine::AudioClip> clip)
    : soundName(std::move(name)), keyCode(Engine::KeyCode::ALPHA1), audioClip(clip) {}
