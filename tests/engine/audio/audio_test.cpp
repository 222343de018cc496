/*
 * Checks how sounds are played, recorded, stopped, encoded and generated; a single case asks for a
 * real sound device. The AudioTest cases start a short clip through AudioSource or AudioSystem,
 * step the world with Frames where time matters, and read back the records, the play count or the
 * playing state. The WAV cases need no world: they encode a PcmSound and decode the bytes again,
 * whole or damaged. The last case measures the samples of the generated effects, whose files
 * another case loads from the assets folder.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_source.h"
#include "tests/support/test_world.h"
#include "tools/sfx/sfx_synth.h"

namespace Engine::Testing {
namespace {

// A flat level of 1000 will do, because the tests using it look at length and bookkeeping, not at
// the sound. The cast drops any part of a sample left over at the end.
PcmSound Tone(float seconds) {
  PcmSound sound;
  sound.samples.assign(static_cast<size_t>(seconds * sound.sampleRate), 1000);
  return sound;
}

class AudioTest : public WorldTest {
 protected:
  AudioSystem& audio() { return AudioSystem::Current(); }
  // A quarter of a second is 15 frames at 60 frames a second, so the tests below can wait 16
  // frames to be just past the end.
  std::unique_ptr<AudioClip> coin = AudioClip::FromPcm(Tone(0.25f), "coin");
};

TEST_F(AudioTest, RecorderSeesAClipPlayedAtAPoint) {
  Frames(3);
  AudioSource::PlayClipAtPoint(coin.get(), {1, 2, 3}, 0.4f);
  ASSERT_EQ(audio().Records().size(), 1u);
  const AudioRecord& record = audio().Records()[0];
  EXPECT_EQ(record.clip, coin.get());
  EXPECT_FLOAT_EQ(record.volume, 0.4f);
  EXPECT_EQ(record.position, glm::vec3(1, 2, 3));
  EXPECT_EQ(record.frame, 3);
  // Three frames of 1/60 s put the play at 0.05 s.
  EXPECT_NEAR(record.realTime, 3.0 / 60, 1e-6);
}

TEST_F(AudioTest, ThePlayCountKeepsCountingWhereTheRecordsAreTrimmed) {
  // Ten plays past the capacity force a trim, while the count has to go on to the full number.
  const int plays = static_cast<int>(AudioSystem::RECORD_CAPACITY) + 10;
  for (int i = 0; i < plays; ++i) audio().Play(*coin);
  EXPECT_LE(audio().Records().size(), AudioSystem::RECORD_CAPACITY);
  EXPECT_EQ(audio().GetPlayCount(), static_cast<uint64_t>(plays));
}

TEST_F(AudioTest, TemporarySourceRemovesItselfWhenTheClipEnds) {
  AudioSource::PlayClipAtPoint(coin.get(), {0, 0, 0});
  Frames(1);
  ASSERT_NE(GameObject::Find("One shot audio"), nullptr);
  // With the frame already run this makes 16 frames, just longer than the clip's 0.25 s.
  Frames(15);  // 0.267 s
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

TEST_F(AudioTest, VolumeIsClampedToFull) {
  AudioSource::PlayClipAtPoint(coin.get(), {0, 0, 0}, 3.0f);
  EXPECT_FLOAT_EQ(audio().Records().back().volume, 1.0f);
}

TEST_F(AudioTest, MissingClipIsReportedAndNothingPlays) {
  AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
  EXPECT_TRUE(log.Contains("PlayClipAtPoint was given no clip"));
  EXPECT_TRUE(audio().Records().empty());
}

TEST_F(AudioTest, SourcePlaysUntilItsClipEndsUnlessLooping) {
  auto* source = GameObject::Create("gun")->AddComponent<AudioSource>();
  source->clip = coin.get();
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  Frames(16);
  EXPECT_FALSE(source->IsPlaying());
  source->loop = true;
  source->Play();
  // One second is four times the clip's length, so without looping the source would have stopped
  // long before.
  Frames(60);
  EXPECT_TRUE(source->IsPlaying());
  source->GetGameObject()->SetActive(false);  // disabling stops it
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, GeneratedSoundFilesLoad) {
  for (const Sfx::Effect& effect : Sfx::Effects()) {
    SCOPED_TRACE(std::string(effect.name));
    auto clip = AudioClip::LoadFromFile(std::string(RS_ASSETS_DIR) + "/sounds/" + std::string(effect.name) + ".wav");
    ASSERT_NE(clip, nullptr);
    // The file is compared with a freshly made effect, so a sound file left behind after its
    // effect changed length by more than a millisecond shows up here.
    EXPECT_NEAR(clip->GetLength(), effect.make().DurationSeconds(), 1e-3f);
  }
  EXPECT_EQ(AudioClip::LoadFromFile("no/such/sound.wav"), nullptr);
  EXPECT_TRUE(log.Contains("cannot open the sound file"));
}

TEST_F(AudioTest, DeviceOnTheDummyDriverPlaysRealChunks) {
  if (!std::getenv("SDL_AUDIODRIVER")) GTEST_SKIP() << "set SDL_AUDIODRIVER=dummy to run against a device";
  if (!audio().OpenDevice()) GTEST_SKIP() << "no audio device";
  // The voice is the handle by which this one play is asked about and stopped; the clip alone
  // would not tell two plays apart.
  const AudioVoice voice = audio().Play(*coin, {.volume = 0.5f});
  EXPECT_TRUE(audio().IsPlaying(voice));
  audio().Stop(voice);
  EXPECT_FALSE(audio().IsPlaying(voice));
  EXPECT_EQ(audio().Records().size(), 1u);
}

TEST(WavTest, RoundTripKeepsTheSamples) {
  PcmSound sound;
  sound.sampleRate = 22050;
  sound.channels = 2;
  // Both ends of the 16-bit range are included, to catch clipping or a lost sign. Six samples in
  // two channels make three stereo frames.
  sound.samples = {0, -32768, 32767, 12, -7, 5};
  const std::vector<uint8_t> bytes = sound.EncodeWav();
  PcmSound decoded;
  std::string error;
  ASSERT_TRUE(PcmSound::DecodeWav(bytes, decoded, error)) << error;
  EXPECT_EQ(decoded.samples, sound.samples);
  EXPECT_EQ(decoded.sampleRate, 22050);
  EXPECT_EQ(decoded.channels, 2);
}

TEST(WavTest, DamagedFilesAreRefusedNotRead) {
  const std::vector<uint8_t> good = Tone(0.01f).EncodeWav();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Sixty bytes keep the usual 44-byte header and 16 bytes of samples, while the header still
  // announces the full length.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 60);
  std::vector<uint8_t> eightBit = good;
  eightBit[34] = 8;  // bits per sample
  const Case cases[] = {
      {"empty", {}}, {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}}, {"cut off", cut}, {"8-bit", eightBit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcmSound out;
    std::string error;
    EXPECT_FALSE(PcmSound::DecodeWav(c.bytes, out, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(SfxSynthTest, EveryEffectIsAudibleWithHeadroomAndEndsSilent) {
  for (const Sfx::Effect& effect : Sfx::Effects()) {
    SCOPED_TRACE(std::string(effect.name));
    const PcmSound sound = effect.make();
    EXPECT_EQ(sound.sampleRate, Sfx::SAMPLE_RATE);
    EXPECT_GT(sound.DurationSeconds(), 0.05f);
    // Effects are short; the music is a loop of a few bars.
    EXPECT_LT(sound.DurationSeconds(), effect.name == "music" ? 20.0f : 1.5f);
    int peak = 0;
    // Samples are widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(peak / 32767.0f, Sfx::PEAK, 0.01f);
    // Below 64 of 32767 is about 0.2 percent of full level, so the sound does not break off with a
    // click.
    EXPECT_LT(std::abs(static_cast<int>(sound.samples.back())), 64);
  }
}

}  // namespace
}  // namespace Engine::Testing
