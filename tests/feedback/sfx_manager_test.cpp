// The sound service: play by index under the stored sound setting, the test keys, the listener lookup,
// and the shipped sound list.

#include "feedback/sfx_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "tests/support/test_world.h"

namespace {

using Engine::AudioClip;
using Engine::AudioRecord;
using Engine::AudioSystem;
using Engine::GameObject;

// Fills the sound with one constant sample value, as the tests look at play records and not at
// what is heard. The sample count is the length in seconds times the default sample rate, rounded
// down.
Engine::PcmSound Tone(float seconds) {
  Engine::PcmSound sound;
  sound.samples.assign(static_cast<size_t>(seconds * static_cast<float>(sound.sampleRate)), 1000);
  return sound;
}

// Key codes here are plain character values, and the same constants serve for binding an entry and
// for injecting the key.
constexpr int KEY_TWO = '2';
constexpr int KEY_THREE = '3';

// Builds a small sound list and a listener, and leaves waking the manager to each test, because
// the tests differ in what must exist before it wakes.
class SfxManagerTest : public Engine::Testing::WorldTest {
 protected:
  // Index 0 is "shot", 1 is "silent" with no clip, and 2 is "coin". The first and last share a key
  // so that one press must play both, and their volumes differ so that records can be told apart.
  // The listener stands away from the origin, so a position left at zero would be noticed.
  SfxManagerTest() {
    list->allSounds = {Entry("shot", shot.get(), 0.5f, KEY_TWO), Entry("silent", nullptr, 1.0f, KEY_THREE),
                       Entry("coin", coin.get(), 0.25f, KEY_TWO)};
    listener->GetTransform()->SetPosition({1, 2, 3});
  }

  // The constructor takes just a name and a clip, so the volume and key it fills in by default are
  // overwritten here.
  static AudioClipInfo Entry(std::string name, AudioClip* clip, float volume, int key) {
    AudioClipInfo info(std::move(name), clip);
    info.volume = volume;
    info.keyCode = key;
    return info;
  }

  /// A manager woken with these settings, as a scene would wake it.
  SFXManager* MakeManager(Engine::Transform* presetListener) {
    GameObject* object = GameObject::Create("SFXManager");
    // Kept inactive while the fields are set: the manager looks for a listener when it wakes, and
    // would otherwise do so before the preset one is in place.
    object->SetActive(false);
    auto* manager = object->AddComponent<SFXManager>();
    manager->audioClipSO = list.get();
    manager->audioListenerTr = presetListener;
    object->SetActive(true);
    return manager;
  }

  // The tag is what makes this the main camera; a camera without it is not picked up as the
  // listener.
  static GameObject* MakeMainCamera(glm::vec3 position) {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag(Keys::TAG_MAIN_CAMERA);
    object->GetTransform()->SetPosition(position);
    object->AddComponent<Engine::Camera>();
    return object;
  }

  const std::vector<AudioRecord>& Records() { return AudioSystem::Current().Records(); }

  // The fixture owns the clips and the list. The entries and the manager hold plain pointers to
  // them.
  std::unique_ptr<AudioClip> shot = AudioClip::FromPcm(Tone(0.1f), "shot");
  std::unique_ptr<AudioClip> coin = AudioClip::FromPcm(Tone(0.1f), "coin");
  std::unique_ptr<AudioClipList> list = Engine::Asset::Make<AudioClipList>("sounds");
  GameObject* listener = GameObject::Create("Listener");
};

// Covers the defaults that Entry overwrites for the other tests.
TEST_F(SfxManagerTest, EntryMadeInCodePlaysAtFullVolumeOnKeyOne) {
  const AudioClipInfo info("coin", coin.get());
  EXPECT_EQ(info.soundName, "coin");
  EXPECT_FLOAT_EQ(info.volume, 1.0f);
  EXPECT_EQ(info.keyCode, '1');
  EXPECT_EQ(info.audioClip, coin.get());
}

// Index 2 is used because its clip and volume both differ from the first entry's, so playing the
// wrong entry fails the checks.
TEST_F(SfxManagerTest, PlayByIndexPlaysTheEntryOnceAtTheListenerWithItsVolume) {
  SFXManager* manager = MakeManager(listener->GetTransform());
  manager->PlayClipAtPointWithIndex(2);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].clip, coin.get());
  EXPECT_FLOAT_EQ(Records()[0].volume, 0.25f);
  EXPECT_EQ(Records()[0].position, glm::vec3(1, 2, 3));
  EXPECT_FALSE(Records()[0].loop);
}

TEST_F(SfxManagerTest, SoundSettingIsReadOnEveryCall) {
  SFXManager* manager = MakeManager(listener->GetTransform());
  using Store = Corvale::SaveManager::SaveManager;
  // Nothing stored means on; then each change applies to the very next sound.
  const struct {
    const char* what;
    int storedSetting;  ///< -1: nothing stored
    size_t playsAfter;
  } steps[] = {{"nothing stored", -1, 1}, {"switched off", 0, 1}, {"still off", 0, 1}, {"back on", 1, 2}};
  // The records are not cleared between steps, so playsAfter is a running total: 1, 1, 1, then 2.
  // One manager serves all the steps, so a setting remembered from an earlier call would break the
  // count.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // The first step writes nothing, which leaves the store without the key and tests the default.
    if (step.storedSetting >= 0) Store::SaveValue<bool>(Keys::SOUNDS_ENABLED, step.storedSetting == 1);
    manager->PlayClipAtPointWithIndex(0);
    EXPECT_EQ(Records().size(), step.playsAfter);
  }
}

// The test keys bypass the stored setting that PlayClipAtPointWithIndex obeys. One press gives two
// records, "shot" before "coin", each with its own volume and at the listener's position.
TEST_F(SfxManagerTest, TestKeysPlayEveryBoundEntryInListOrderEvenWithSoundsOff) {
  Corvale::SaveManager::SaveManager::SaveValue<bool>(Keys::SOUNDS_ENABLED, false);
  MakeManager(listener->GetTransform());
  Engine::EventSystem::Current().InjectKey(KEY_TWO);
  Frames(1);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0].clip, shot.get());
  EXPECT_FLOAT_EQ(Records()[0].volume, 0.5f);
  EXPECT_EQ(Records()[1].clip, coin.get());
  EXPECT_EQ(Records()[1].position, glm::vec3(1, 2, 3));

  Engine::EventSystem::Current().InjectKey(KEY_TWO, false);
  Engine::EventSystem::Current().InjectKey('9');
  Frames(2);
  EXPECT_EQ(Records().size(), 2u) << "a key bound to no entry, or a key release, plays nothing";
}

// The indices -1 and 3 lie just outside the valid 0..2, while 1 is valid but its entry has no
// clip. Each case has its own message, so the log tells a bad index from a missing clip.
TEST_F(SfxManagerTest, BadIndexOrMissingClipPlaysNothingAndSaysWhy) {
  SFXManager* manager = MakeManager(listener->GetTransform());
  const struct {
    int index;
    const char* warning;
  } cases[] = {{-1, "SFXManager: there is no sound with index -1 (the list has 3)"},
               {3, "SFXManager: there is no sound with index 3 (the list has 3)"},
               {1, "SFXManager: sound 1 ('silent') has no clip"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Emptied for each case, so that the warning found must come from this call.
    log.Clear();
    manager->PlayClipAtPointWithIndex(c.index);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(log.Contains(c.warning));
  }
  // The list is taken away after the manager woke, so its absence has to be noticed at play time.
  manager->audioClipSO = nullptr;
  manager->PlayClipAtPointWithIndex(0);
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(log.Contains("SFXManager: no sound list is assigned; sound 0 is not played"));
}

// Both candidates exist here, so the result shows which one has priority.
TEST_F(SfxManagerTest, ListenerSetInTheSceneWinsOverTheMainCamera) {
  MakeMainCamera({0, 9, -9});
  SFXManager* manager = MakeManager(listener->GetTransform());
  EXPECT_EQ(manager->audioListenerTr, listener->GetTransform());
}

// The camera has to be made first, because the manager searches for it while waking. The sound
// then plays at the camera's position, not at the fixture's listener, which was never handed over.
TEST_F(SfxManagerTest, WithoutAListenerTheMainCameraIsTheListener) {
  GameObject* camera = MakeMainCamera({0, 9, -9});
  SFXManager* manager = MakeManager(nullptr);
  EXPECT_EQ(manager->audioListenerTr, camera->GetTransform());
  manager->PlayClipAtPointWithIndex(0);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].position, glm::vec3(0, 9, -9));
  EXPECT_FALSE(log.Contains("There is no camera with tag 'MainCamera'"));
}

// Having a Camera component is not enough to be found; the tag is missing, so the listener stays
// null.
TEST_F(SfxManagerTest, WithNoListenerAndNoMainCameraNothingPlays) {
  GameObject::Create("Untagged camera")->AddComponent<Engine::Camera>();
  SFXManager* manager = MakeManager(nullptr);
  EXPECT_TRUE(log.Contains(
      "There is no camera with tag 'MainCamera'. Please assign a AudioListener transform to audioListenerTr"));
  EXPECT_EQ(manager->audioListenerTr, nullptr);

  // All three attempts stay silent, but just the two that pass an entry directly are expected to
  // log the record path's warning, hence the count of 2 below.
  manager->PlayClipAtPointWithIndex(0);
  manager->PlayClipAtPointWithInfo(list->allSounds[0]);
  manager->PlayClipAtPointWithInfo(list->allSounds[2]);
  EXPECT_TRUE(Records().empty());
  // The creation warning comes once; the record path repeats its own on every attempt.
  int creationWarnings = 0, recordWarnings = 0;
  // The first message is matched by a part of its text and the second as a whole; each match adds
  // one to its counter.
  for (const Engine::LogEntry& entry : log.Entries()) {
    creationWarnings += entry.message.find("There is no camera with tag 'MainCamera'") != std::string::npos;
    recordWarnings += entry.message == "Please assign a AudioListener transform !";
  }
  EXPECT_EQ(creationWarnings, 1);
  EXPECT_EQ(recordWarnings, 2);
}

TEST_F(SfxManagerTest, ShippedSoundListHasAClipForEveryEntryAndTheGunReadySoundAtThree) {
  auto* shipped = Engine::Content::Current().LoadAsset<AudioClipList>("data/audio/sound_list.json");
  ASSERT_NE(shipped, nullptr);
  // Fatal, because the entry at index 3 is read further down.
  ASSERT_GT(shipped->allSounds.size(), 3u);
  for (const AudioClipInfo& entry : shipped->allSounds) {
    SCOPED_TRACE(entry.soundName);
    // A missing clip ends the test at once, and the trace names the entry. The volume must be
    // above 0 and at most 1, so an entry that could not be heard fails too.
    ASSERT_NE(entry.audioClip, nullptr);
    EXPECT_GT(entry.volume, 0.0f);
    EXPECT_LE(entry.volume, 1.0f);
    EXPECT_NE(entry.keyCode, 0);
  }
  EXPECT_EQ(shipped->allSounds[3].audioClip->GetPath(), "sounds/gun_ready.wav");
  EXPECT_TRUE(Engine::Content::Current().Problems().empty());
}

}  // namespace
