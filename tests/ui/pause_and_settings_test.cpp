// Pause and the settings panel in the shipped screens: what a player taps and what the game then does
// with time, the game state, sounds, the music and haptics.

#include <gtest/gtest.h>

#include <memory>

#include "app/game_startup.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/save_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "feedback/haptic_manager.h"
#include "feedback/sfx_manager.h"
#include "tests/core/flow_fixture.h"
#include "ui/game_pause.h"
#include "ui/settings_panel.h"

namespace {

using Corvale::SaveManager::SaveManager;
using Engine::GameObject;
using Managers::GameManager;
using Managers::GameState;

// Runs the whole game started with default options and drives it mostly as a player would, by taps
// and frames. Results are read back from the game state, the clock, the save data, the audio
// records and a haptics recorder that stands in for the device.
class PauseAndSettingsTest : public Corvale::Testing::FlowTest {
 protected:
  // The recorder goes in before the start-up, so a haptic played during the start is recorded too.
  // A failed ASSERT here keeps the test body from running, so the tests may use GameManager::I()
  // without a check of their own.
  void SetUp() override {
    Engine::SetHapticsService(haptics);
    ASSERT_TRUE(GameStartup::Start(*world, {}));
    Frames(4);
    ASSERT_NE(GameManager::I(), nullptr);
  }
  // Runs even when SetUp fails, so the recorder of one test does not stay installed for the next.
  void TearDown() override { Engine::SetHapticsService(nullptr); }

  // The panels start switched off, where a search by name does not reach.
  GameObject& PausePanel() { return *Engine::FindObjectOfType<GamePause>()->pausePanel; }
  GameObject& SettingsPanel() { return *Engine::FindObjectOfType<::SettingsPanel>()->panel; }
  GameObject& Named(const char* name) {
    GameObject* found = GameObject::Find(name);
    EXPECT_NE(found, nullptr) << name;
    return found ? *found : *GameObject::Create("missing");
  }
  // A failed ASSERT leaves just this helper, not the test that called it, so the test's later
  // checks still run.
  void StartRun() {
    TapOn(Named("StartPanel"));
    Frames(30);
    ASSERT_TRUE(GameManager::I()->CanPlay());
  }
  void LoseFocus() {
    Engine::InputEvent event;
    event.type = Engine::InputEventType::FocusLost;
    Engine::EventSystem::Current().Inject(event);
    Frames(2);
  }
  // The length of the audio record list. Tests take it before an action and compare afterwards, so
  // sounds from the start-up do not count.
  size_t SoundsHeard() { return Engine::AudioSystem::Current().Records().size(); }

  std::shared_ptr<Engine::HapticsRecorder> haptics = std::make_shared<Engine::HapticsRecorder>();
};

TEST_F(PauseAndSettingsTest, PauseFreezesGameTimeUntilATapRestoresTheScaleAndState) {
  StartRun();
  // Half speed instead of the usual 1, so that a resume which simply reset the scale to 1 would
  // fail the check below.
  Engine::Time::SetTimeScale(0.5f);
  const float fixedStep = Engine::Time::FixedDeltaTime();
  GameObject& probe = *GameObject::Create("TweenProbe");
  // Two seconds is long enough for the tween to be still under way when the pause comes and again
  // after the resume, so its position shows whether tweens run.
  Engine::Tweens::LocalMove(probe.GetTransform(), {0, 0, 10}, 2.0f).SetEase(Engine::Ease::Linear);
  Frames(2);

  TapOn(Named("PauseButton"));
  ASSERT_EQ(GameManager::I()->State, GameState::Paused);
  EXPECT_TRUE(PausePanel().ActiveInHierarchy());
  // Taken once the pause is in force. Nothing may advance from here, so the comparisons after 60
  // frames are exact, with no tolerance.
  const double gameTime = Engine::Time::TimeAsDouble();
  const int64_t fixedSteps = Engine::Time::FixedStepCount();
  const glm::vec3 tweened = probe.GetTransform()->GetLocalPosition();
  Frames(60);
  EXPECT_EQ(Engine::Time::TimeAsDouble(), gameTime);
  EXPECT_EQ(Engine::Time::FixedStepCount(), fixedSteps);
  EXPECT_EQ(Engine::Time::FixedDeltaTime(), fixedStep) << "pausing must not zero the fixed step";
  EXPECT_EQ(probe.GetTransform()->GetLocalPosition(), tweened);

  TapOn(PausePanel());
  EXPECT_EQ(GameManager::I()->State, GameState::Playing);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
  EXPECT_FALSE(PausePanel().ActiveInHierarchy());
  Frames(10);
  EXPECT_GT(Engine::Time::TimeAsDouble(), gameTime);
  EXPECT_NE(probe.GetTransform()->GetLocalPosition(), tweened);
}

TEST_F(PauseAndSettingsTest, LosingTheWindowFocusPausesAndAnEndedLevelDoesNotStayFrozen) {
  StartRun();
  LoseFocus();
  ASSERT_EQ(GameManager::I()->State, GameState::Paused);
  // A pause that worked as a toggle would resume the game here.
  LoseFocus();
  EXPECT_EQ(GameManager::I()->State, GameState::Paused) << "a second focus loss keeps the first pause";
  // The test panel can end a level from a paused game; time must run again for the end screens.
  GameManager::I()->LevelCompleted();
  EXPECT_EQ(GameManager::I()->State, GameState::Finished);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(PauseAndSettingsTest, SoundSwitchSilencesEffectsShotsAndMusicAtOnceAndIsSaved) {
  TapOn(Named("SettingsButton"));
  ASSERT_TRUE(SettingsPanel().ActiveInHierarchy());
  // The label is found as the switch's first child, so the order of children in the screen content
  // matters. The reference is kept across the tap to read the changed text.
  auto& soundState = *Named("SoundSwitch").GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::Text>();
  EXPECT_EQ(soundState.GetText(), "ON");

  TapOn(Named("SoundSwitch"));
  EXPECT_EQ(soundState.GetText(), "OFF");
  // The default is the opposite of the expected value, so a setting that was never saved fails the
  // check.
  EXPECT_FALSE(SaveManager::LoadValue<bool>(Keys::SOUNDS_ENABLED, true));
  EXPECT_FALSE(GameManager::I()->CanPlay()) << "a tap on the settings must not start the run";

  TapOn(Named("CloseButton"));
  EXPECT_FALSE(SettingsPanel().ActiveInHierarchy());
  StartRun();
  const size_t before = SoundsHeard();
  SFXManager::I()->PlayClipAtPointWithIndex(2);
  Frames(120);  // the gun fires volleys meanwhile
  EXPECT_EQ(SoundsHeard(), before) << "no effect, shot or music may play with the sound off";

  // Pausing and resuming is another way for the music to come back, and it must respect the switch
  // as well.
  TapOn(Named("PauseButton"));
  TapOn(PausePanel());
  SFXManager::I()->PlayClipAtPointWithIndex(2);
  EXPECT_EQ(SoundsHeard(), before);
}

TEST_F(PauseAndSettingsTest, TurningSoundBackOnRestartsTheMusic) {
  // Counts looping records, which is how the music is told apart from one-shot effects. A restart
  // adds a record, so the count goes from 1 to 2.
  const auto musicPlays = [] {
    size_t plays = 0;
    for (const Engine::AudioRecord& record : Engine::AudioSystem::Current().Records()) plays += record.loop ? 1 : 0;
    return plays;
  };
  EXPECT_EQ(musicPlays(), 1u) << "the music starts with the game";
  TapOn(Named("SettingsButton"));
  TapOn(Named("SoundSwitch"));
  TapOn(Named("SoundSwitch"));
  EXPECT_TRUE(SaveManager::LoadValue<bool>(Keys::SOUNDS_ENABLED, false));
  EXPECT_EQ(musicPlays(), 2u);
}

TEST_F(PauseAndSettingsTest, VibrationSwitchGatesEveryHaptic) {
  TapOn(Named("SettingsButton"));
  TapOn(Named("VibrationSwitch"));
  EXPECT_FALSE(SaveManager::LoadValue<bool>(Keys::VIBRATION_ENABLED, true));
  // Drops whatever the start-up and the taps recorded, so that the list holds just what the two
  // calls below let through.
  haptics->Clear();
  HapticManager::I()->Haptic("Hit");
  HapticManager::I()->Haptic("ContinuousHaptic3");
  EXPECT_TRUE(haptics->Records().empty());

  TapOn(Named("VibrationSwitch"));
  Frames(30);
  HapticManager::I()->Haptic("Hit");
  EXPECT_FALSE(haptics->Records().empty());
}

}  // namespace
