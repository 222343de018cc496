#pragma once
// AudioClipInfo: one entry of the sound list; its place in the list is its id.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/type_builder.h"
#include "engine/ui/input.h"

struct AudioClipInfo {
  AudioClipInfo() = default;
  /// An entry made in code: full volume, on the test key 1.
  AudioClipInfo(std::string name, Engine::Ref<Engine::AudioClip> clip);

  /// A label for the sound designer; no lookup uses it.
  std::string soundName;
  float volume = 1.0f;  ///< 0..1
  /// The test key that plays this entry (engine key codes: printable keys are their lower-case
  /// character, '1' is 49); 0 binds no key.
  int keyCode = 0;
  /// May be empty: such an entry plays nothing.
  Engine::Ref<Engine::AudioClip> audioClip;

  REFLECTED(AudioClipInfo);
};
