// How loud the game gets where its sounds pile up. The shipped sound files are mixed offline the way
// SDL_mixer sums its channels (each voice scaled by its volume in 1/128 steps, the voices added, and
// whatever passes full scale clipped), at the volumes and timings the shipped content gives them. None
// of the moments below may reach full scale: the player would hear clipping crackle exactly where the
// game celebrates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "feedback/sfx_manager.h"
#include "runner/movement_controller.h"
#include "shooting/gun_animation_event_controller.h"
#include "tests/support/test_world.h"
#include "ui/win_tally.h"

namespace {

constexpr int FULL_SCALE = 32767;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
/// What the upgrade cards' wired onUpgradeFinished events play.
constexpr int PURCHASE_SOUND_INDEX = 4;

/// A sound as the mixer takes it: the decoded file and the channel volume (0..128) it plays at.
struct Sound {
  std::string name;
  Engine::PcmSound pcm;
  int volume = 0;
};

struct Voice {
  const Sound* sound = nullptr;
  double startSeconds = 0;  ///< when the game asks for it
};

/// A moment of play: sounds whose timing the content fixes, and sounds that may be anywhere in it.
struct Moment {
  std::string name;
  std::vector<Voice> timed;
  std::vector<const Sound*> anywhere;
};

int ToMixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 128 + 0.5f); }

/// Game code runs once a frame, so a sound asked for at a time starts on the first frame at or after it.
double OnFrame(double seconds) { return std::ceil(seconds / FRAME_SECONDS - 1e-6) * FRAME_SECONDS; }

class SoundMixTest : public Engine::Testing::WorldTest {
 protected:
  Engine::Content& content() { return Engine::Content::Current(); }

  Sound Load(const Engine::AudioClip* clip, float volume) {
    Sound sound;
    if (!clip) {
      ADD_FAILURE() << "a sound without a clip";
      return sound;
    }
    sound.name = clip->GetPath();
    std::ifstream file(content().AssetsDir() + "/" + clip->GetPath(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_TRUE(Engine::PcmSound::DecodeWav(bytes, sound.pcm, error)) << sound.name << ": " << error;
    EXPECT_EQ(sound.pcm.sampleRate, device.frequency) << sound.name;
    EXPECT_EQ(sound.pcm.channels, 1) << sound.name;
    sound.volume = ToMixerVolume(volume);
    return sound;
  }

  /// The loudest sample of the timed voices. A voice starts on the first mixer chunk after the frame
  /// that asks for it, and where the chunks fall against the frames is chance, so eight phases of the
  /// chunk grid are tried.
  int TimedPeak(const std::vector<Voice>& voices) const {
    const int chunk = device.chunkSamples;
    int worst = 0;
    for (int phase = 0; phase < chunk; phase += chunk / 8) {
      std::vector<int> mix;
      for (const Voice& voice : voices) {
        const double asked = voice.startSeconds * device.frequency;
        const auto start = static_cast<size_t>(std::ceil((asked - phase) / chunk) * chunk + phase);
        const std::vector<int16_t>& samples = voice.sound->pcm.samples;
        if (mix.size() < start + samples.size()) mix.resize(start + samples.size(), 0);
        for (size_t i = 0; i < samples.size(); ++i) mix[start + i] += samples[i] * voice.sound->volume / 128;
      }
      for (int sample : mix) worst = std::max(worst, std::abs(sample));
    }
    return worst;
  }

  static int Peak(const Sound& sound) {
    int peak = 0;
    for (int16_t sample : sound.pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak * sound.volume / 128;
  }

  const Engine::AudioDeviceSettings device{};
};

TEST_F(SoundMixTest, ShippedSoundsStayUnderFullScaleWhereTheyPileUp) {
  const auto* list = content().LoadAsset<AudioClipList>("data/audio/sound_list.json");
  ASSERT_NE(list, nullptr);
  const auto* tally = content().LoadTemplate("templates/ui/screens.template.json")->GetComponent<WinTally>();
  const auto* gun = content()
                        .LoadTemplate("templates/guns/gun1.template.json")
                        ->GetComponentInChildren<GunAnimationEventController>(true);
  const auto* movement = content()
                             .LoadTemplate("templates/runner/runner.template.json")
                             ->GetComponent<CorvalePackages::StraightRunnerStarterSetup::MovementController>();
  ASSERT_TRUE(tally && gun && movement);

  std::vector<Sound> effects;
  for (const AudioClipInfo& entry : list->allSounds) effects.push_back(Load(entry.audioClip.Get(), entry.volume));
  const auto effect = [&](int index) -> const Sound* {
    EXPECT_TRUE(index >= 0 && index < static_cast<int>(effects.size())) << "sound list index " << index;
    return index >= 0 && index < static_cast<int>(effects.size()) ? &effects[static_cast<size_t>(index)] : nullptr;
  };

  // The music loops under everything, at whatever point of its loop.
  const std::string startupPath = "scenes/startup.scene.json";
  std::ifstream startupFile(content().AssetsDir() + "/" + startupPath);
  const std::string startupText((std::istreambuf_iterator<char>(startupFile)), std::istreambuf_iterator<char>());
  Engine::GameObject* startup = content().BuildSceneAsleep(startupPath, startupText);
  ASSERT_NE(startup, nullptr);
  const auto* musicSource = startup->GetComponentInChildren<Engine::AudioSource>(true);
  ASSERT_NE(musicSource, nullptr);
  const Sound music = Load(musicSource->clip.Get(), musicSource->volume);

  const Sound* volley = effect(gun->shotSoundIndex);
  ASSERT_TRUE(volley && effect(tally->winSoundIndex) && effect(tally->coinSoundIndex) &&
              effect(movement->bounceSoundIndex) && effect(GunAnimationEventController::READY_SOUND_INDEX) &&
              effect(PURCHASE_SOUND_INDEX));

  // The win sound comes with the tally; the coins leave coinDelaySeconds later, one every
  // coinStaggerSeconds, and each rings as it lands in the counter. The last volley can still ring.
  Moment win{"the win tally and its coins", {{effect(tally->winSoundIndex), 0.0}}, {volley, &music}};
  const double coinsLeave = OnFrame(tally->coinDelaySeconds);
  for (int i = 0; i < tally->coinCount; ++i)
    win.timed.push_back({effect(tally->coinSoundIndex),
                         coinsLeave + OnFrame(tally->coinStaggerSeconds * i + tally->coinFlightSeconds)});

  const Moment moments[] = {
      win,
      {"a bounce-back while firing", {{effect(movement->bounceSoundIndex), 0.0}}, {volley, &music}},
      {"the gun's ready step while firing",
       {{effect(GunAnimationEventController::READY_SOUND_INDEX), 0.0}},
       {volley, &music}},
      {"a purchase in the shop", {{effect(PURCHASE_SOUND_INDEX), 0.0}}, {&music}},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    // Sounds free to fall anywhere are taken at their loudest on top of the loudest timed sample.
    int peak = TimedPeak(moment.timed);
    for (const Sound* sound : moment.anywhere) peak += Peak(*sound);
    EXPECT_LT(peak, FULL_SCALE) << "peaks at " << 100.0 * peak / FULL_SCALE << "% of full scale";
  }
}

}  // namespace
