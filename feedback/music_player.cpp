/*
 * Ties an audio source to the sound setting: enabling subscribes to changes, disabling
 * unsubscribes and stops the music.
 */
#include "feedback/music_player.h"

#include "engine/core/log.h"
#include "feedback/player_settings.h"

REFLECT_TYPE(MusicPlayer) {}

void MusicPlayer::OnEnable() {
  source = GetComponent<Engine::AudioSource>();
  if (!source) {
    Engine::Log::Warning("MusicPlayer on '{}': no AudioSource on the object; no music plays", GetName());
    return;
  }
  PlayerSettings::onChanged.Add({this, &MusicPlayer::FollowSetting});
  // The event reports later changes only, so the present setting is applied here.
  FollowSetting();
}

void MusicPlayer::OnDisable() {
  PlayerSettings::onChanged.Remove({this, &MusicPlayer::FollowSetting});
  if (source) source->Stop();
}

void MusicPlayer::FollowSetting() {
  if (!source) return;
  const bool on = PlayerSettings::SoundsEnabled();
  // The event is also raised for the vibration switch; the check keeps playing music from
  // restarting then.
  if (on && !source->IsPlaying()) source->Play();
  if (!on) source->Stop();
}
