#pragma once
// MusicPlayer: loops its object's AudioSource (the music) while the player's sound setting is on, and
// starts or stops it the moment the setting changes.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class MusicPlayer : public Engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(MusicPlayer);

 private:
  void FollowSetting();

  Engine::Ref<Engine::AudioSource> source;
};
