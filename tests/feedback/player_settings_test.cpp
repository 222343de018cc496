// The player's switches as the sounds and haptics read them: kept between reads, yet never behind the
// store, however it changed (the switch's own setter, a write by key, a delete-all, another file).

#include "feedback/player_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/keys.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/test_world.h"

namespace {

using Engine::KeyValueStore;

class PlayerSettingsTest : public Engine::Testing::WorldTest {};

struct SwitchChange {
  const char* how;
  std::function<void()> change;
  bool soundsAfter;
  bool vibrationsAfter;
};

TEST_F(PlayerSettingsTest, AReadAfterAnyChangeOfTheStoreSeesTheStoredSwitch) {
  const std::string otherFile = savePath + "-other.db";
  const SwitchChange changes[] = {
      {"the setters",
       [] {
         PlayerSettings::SetSoundsEnabled(false);
         PlayerSettings::SetVibrationsEnabled(false);
       },
       false, false},
      {"a write by key", [] { KeyValueStore::Current().SetBool(Keys::SOUNDS_ENABLED, true); }, true, false},
      {"a delete-all", [] { KeyValueStore::Current().DeleteAll(); }, true, true},
      {"another file opened",
       [&] {
         KeyValueStore::Current().SetBool(Keys::VIBRATION_ENABLED, false);
         KeyValueStore other;
         ASSERT_TRUE(other.Open(otherFile));
         other.SetBool(Keys::VIBRATION_ENABLED, true);
         other.SetBool(Keys::SOUNDS_ENABLED, false);
         other.Close();
         // Both switches are read (and kept) from the first file before the switch of files.
         EXPECT_FALSE(PlayerSettings::VibrationsEnabled());
         EXPECT_TRUE(PlayerSettings::SoundsEnabled());
         Engine::SetDefaultStorePath(otherFile);
       },
       false, true},
  };
  for (const SwitchChange& step : changes) {
    // A read before the change, so that a kept value could go stale.
    (void)PlayerSettings::SoundsEnabled();
    (void)PlayerSettings::VibrationsEnabled();
    step.change();
    EXPECT_EQ(PlayerSettings::SoundsEnabled(), step.soundsAfter) << step.how;
    EXPECT_EQ(PlayerSettings::VibrationsEnabled(), step.vibrationsAfter) << step.how;
  }
  Engine::SetDefaultStorePath(savePath);
  KeyValueStore::Current().Close();
  std::remove(otherFile.c_str());
}

}  // namespace
