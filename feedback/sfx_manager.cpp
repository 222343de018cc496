/*
 * Plays one-shot clips from the sound list at the listener's position. Awake settles the listener,
 * falling back to the main camera; game code then plays by index, while Update sends pressed keys
 * through PlayTestKey to the entries bound to them. Both ways end in the engine's one-shot player.
 */
#include "feedback/sfx_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "feedback/player_settings.h"

REFLECT_TYPE(SFXManager) {
  type.Field("audioListenerTr", &SFXManager::audioListenerTr)
      .Field("audioClipSO", &SFXManager::audioClipSO)
      .Method("PlayClipAtPointWithIndex", &SFXManager::PlayClipAtPointWithIndex);
}

void SFXManager::Awake() { SetAudioListenerTr(); }

void SFXManager::SetAudioListenerTr() {
  // A transform assigned beforehand wins over the camera.
  if (audioListenerTr) return;
  if (Engine::Camera* mainCamera = Engine::Camera::GetMain()) {
    audioListenerTr = mainCamera->GetTransform();
    return;
  }
  Engine::Log::Warning(
      "There is no camera with tag 'MainCamera'. Please assign a AudioListener transform to audioListenerTr");
}

void SFXManager::PlayClipAtPointWithIndex(int clipIndex) {
  // A bad index or a missing list is the caller's or the designer's mistake; it must not take the game down.
  if (!audioClipSO) {
    Engine::Log::Warning("SFXManager: no sound list is assigned; sound {} is not played", clipIndex);
    return;
  }
  const std::vector<AudioClipInfo>& sounds = audioClipSO->allSounds;
  // The negative test must come first: cast to size_t, -1 would become a huge number. With 3
  // sounds, 0 to 2 pass.
  if (clipIndex < 0 || static_cast<size_t>(clipIndex) >= sounds.size()) {
    Engine::Log::Warning("SFXManager: there is no sound with index {} (the list has {})", clipIndex, sounds.size());
    return;
  }
  const AudioClipInfo& entry = sounds[static_cast<size_t>(clipIndex)];
  // Comes after the index check, so a bad index is reported even with sounds off, while a missing
  // clip is reported only with them on.
  if (!PlayerSettings::SoundsEnabled()) return;
  if (!entry.audioClip) {
    Engine::Log::Warning("SFXManager: sound {} ('{}') has no clip", clipIndex, entry.soundName);
    return;
  }
  // Without a listener the creation warning has already said why nothing can play.
  if (!audioListenerTr) return;
  Engine::AudioSource::PlayClipAtPoint(entry.audioClip.Get(), audioListenerTr->GetPosition(), entry.volume);
}

void SFXManager::PlayClipAtPointWithInfo(const AudioClipInfo& soundInfo) {
  if (!audioListenerTr) {
    Engine::Log::Warning("Please assign a AudioListener transform !");
    return;
  }
  // The engine's one-shot player reports a missing clip itself.
  Engine::AudioSource::PlayClipAtPoint(soundInfo.audioClip.Get(), audioListenerTr->GetPosition(), soundInfo.volume);
}

void SFXManager::Update() {
  // Several keys may go down in one frame; each is handled.
  for (int keyCode : Engine::Input::GetKeyDownEvents()) PlayTestKey(keyCode);
}

void SFXManager::PlayTestKey(int keyCode) {
  // Zero marks an entry without a key, so it must not match those entries.
  if (!audioClipSO || keyCode == 0) return;
  // No early exit: entries that share a key play together.
  for (const AudioClipInfo& entry : audioClipSO->allSounds)
    if (entry.keyCode == keyCode) PlayClipAtPointWithInfo(entry);
}
