#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace Engine {
namespace {

// One-shot sources are clones of one template per world: once the first have played out, the next are
// made in their storage (a volley's sound costs no heap work).
Ref<GameObject> oneShotTemplate;
[[maybe_unused]] const bool resetRegistered = World::AddStartupHook([] { oneShotTemplate = {}; });

GameObject& OneShotTemplate() {
  if (GameObject* made = oneShotTemplate.Get()) return *made;
  GameObject* made = GameObject::CreateTemplate("One shot audio");
  made->AddComponent<AudioSource>();
  oneShotTemplate = made;
  return *made;
}

}  // namespace

REFLECT_TYPE(AudioSource) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  AudioSystem& audio = AudioSystem::Current();
  audio.Stop(voice);
  voice = {};
  AudioClip* playing = clip.Get();
  if (!playing) {
    Log::Warning("{}: AudioSource has no clip to play", GetGameObject()->GetName());
    return;
  }
  voice =
      audio.Play(*playing, {.volume = mute ? 0.0f : volume, .position = GetTransform()->GetPosition(), .loop = loop});
}

void AudioSource::Stop() {
  if (World::Exists())
    if (auto* audio = World::Current().FindSubsystem<AudioSystem>()) audio->Stop(voice);
  voice = {};
}

bool AudioSource::IsPlaying() const { return AudioSystem::Current().IsPlaying(voice); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("{}: PlayOneShot was given no clip", GetGameObject()->GetName());
    return;
  }
  AudioSystem::Current().Play(
      *oneShot, {.volume = mute ? 0.0f : volume * volumeScale, .position = GetTransform()->GetPosition()});
}

void AudioSource::PlayClipAtPoint(AudioClip* clip, const glm::vec3& position, float volume) {
  if (!clip) {
    Log::Warning("PlayClipAtPoint was given no clip");
    return;
  }
  GameObject* object = World::Current().Instantiate(OneShotTemplate(), position, glm::quat(1, 0, 0, 0));
  auto* source = object->GetComponent<AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->Play();
  // The clip plays in real time while Destroy waits in game time; a near-zero time scale would otherwise
  // keep the object for ever.
  World::Current().Destroy(object, clip->GetLength() * std::max(Time::TimeScale(), 0.01f));
}

}  // namespace Engine
