#pragma once
// SFXManager: plays the sound effects of the sound list by index, once each, at the audio listener,
// while the player's sound setting is on. Each entry can also be played with its test key.

#include "core/singleton.h"
#include "engine/core/transform.h"
#include "feedback/audio_clip_info.h"
#include "feedback/audio_clip_list.h"

class SFXManager : public Corvale::Core::Singleton<SFXManager> {
 public:
  /// Where sounds play; the main camera's transform when the scene sets none.
  Engine::Ref<Engine::Transform> audioListenerTr;
  Engine::Ref<AudioClipList> audioClipSO;

  /// Plays entry `clipIndex` of the sound list when the stored sound setting is on (read on every call)
  /// and the entry has a clip.
  void PlayClipAtPointWithIndex(int clipIndex);
  /// Plays `soundInfo` regardless of the sound setting: the path of the test keys.
  void PlayClipAtPointWithInfo(const AudioClipInfo& soundInfo);
  /// Takes the main camera's transform as the listener unless the scene set one.
  void SetAudioListenerTr();

  void Awake() override;
  void Update() override;

  REFLECTED(SFXManager);

 private:
  void PlayTestKey(int keyCode);
};
