/*
 * Plays clips on mixer channels, or with no device only keeps time for them in the same table of
 * voices. Play records the request before it looks for a slot, then hands out the slot with a new
 * serial. Stop, IsPlaying and SetVolume compare that serial first, so a handle to a reused slot
 * has no effect on the newer sound.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {

namespace {
// Adding 0.5 rounds to the nearest step: 0.7 * 128 + 0.5 = 90.1 becomes 90, where plain truncation
// would give 89.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

AudioSystem::AudioSystem() { records.reserve(RECORD_CAPACITY); }

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Current() { return World::Current().GetSubsystem<AudioSystem>(); }

bool AudioSystem::OpenDevice(const AudioDeviceSettings& settings) {
  if (deviceOpen) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no sound device ({}); sounds are recorded only", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, settings.channels, settings.chunkSamples) != 0) {
    Log::Warning("Audio: the mixer cannot open the device ({}); sounds are recorded only", Mix_GetError());
    // Undoes the two initialisations above, since CloseDevice returns early while deviceOpen is
    // false.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(MAX_VOICES);
  deviceOpen = true;
  // Voices timed without a device hold no mixer channel, so they are forgotten here.
  voices = {};
  return true;
}

void AudioSystem::CloseDevice() {
  if (!deviceOpen) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
  voices = {};
}

// A slot is free when unused or when its one-shot has run out; a looping voice holds its slot
// until stopped.
int AudioSystem::FreeHeadlessSlot() const {
  const double now = Time::RealtimeSinceStartup();
  for (int i = 0; i < MAX_VOICES; ++i)
    if (voices[i].serial == 0 || (!voices[i].loop && voices[i].endTime <= now)) return i;
  return -1;
}

AudioVoice AudioSystem::Play(AudioClip& clip, const AudioPlay& play) {
  const float volume = std::clamp(play.volume, 0.0f, 1.0f);
  ++playCount;
  // Dropping the older half at once spares a shift on every play and keeps the list within its
  // reserved capacity.
  if (records.size() == RECORD_CAPACITY) records.erase(records.begin(), records.begin() + RECORD_CAPACITY / 2);
  records.push_back(
      {&clip, volume, play.position, play.loop, Time::RealtimeSinceStartup(), Time::GetTime(), Time::FrameCount()});

  int slot = -1;
  if (deviceOpen) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.GetNativeChunk());
    if (!chunk) return {};
    // The mixer picks a free channel, whose number becomes the slot; a loop count of -1 repeats
    // without end and 0 plays once.
    slot = Mix_PlayChannel(-1, chunk, play.loop ? -1 : 0);
    if (slot < 0 || slot >= MAX_VOICES) return {};  // every channel busy: this sound is dropped
    Mix_Volume(slot, MixVolume(volume));
  } else {
    slot = FreeHeadlessSlot();
    if (slot < 0) return {};
  }
  Voice& voice = voices[slot];
  voice.serial = nextSerial++;
  voice.loop = play.loop;
  // Read after GetNativeChunk, which may only now have set the length. Without a device, a clip of
  // length 0 ends at once.
  voice.endTime = Time::RealtimeSinceStartup() + clip.GetLength();
  return {slot, voice.serial};
}

void AudioSystem::Stop(AudioVoice voice) {
  if (voice.slot < 0 || voice.slot >= MAX_VOICES || voices[voice.slot].serial != voice.serial) return;
  // A finished channel may already carry another sound; the serial check above keeps that one playing.
  if (deviceOpen) Mix_HaltChannel(voice.slot);
  voices[voice.slot] = {};
}

bool AudioSystem::IsPlaying(AudioVoice voice) const {
  if (voice.slot < 0 || voice.slot >= MAX_VOICES || voices[voice.slot].serial != voice.serial) return false;
  // The mixer knows when a channel has finished; without it, the clock decides.
  if (deviceOpen) return Mix_Playing(voice.slot) != 0;
  const Voice& state = voices[voice.slot];
  return state.loop || Time::RealtimeSinceStartup() < state.endTime;
}

void AudioSystem::SetVolume(AudioVoice voice, float volume) {
  // Does nothing without a device, and the record made by Play keeps its first volume.
  if (deviceOpen && IsPlaying(voice)) Mix_Volume(voice.slot, MixVolume(volume));
}

}  // namespace Engine
