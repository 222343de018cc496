// The developer panel on hand-built controls: camera offsets, game speed, the slider number format, the
// upgrade placeholders and the refusal of fields that hold no number.

#include "devtools/game_test_panel.h"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/test_world.h"

namespace {

using Engine::GameObject;

// Gives a hand-built GameTestPanel only the controls a test needs, calls its handlers directly and
// checks the camera, the time settings, the labels and the log. The camera tests assign every
// field first and then activate the panel and run a frame, because that is when it captures the
// camera's offsets and fills the sliders. The other tests call handlers on a panel whose object is
// still inactive. The helpers build sliders and input fields in the shape the panel expects, with
// a slider's label on its first child.
class GameTestPanelTest : public Engine::Testing::WorldTest {
 protected:
  /// A panel whose object is built inactive, so its fields are set before it is first enabled.
  GameTestPanel* Panel() {
    GameObject* object = GameObject::Create("TestPanel");
    object->SetActive(false);
    return object->AddComponent<GameTestPanel>();
  }
  /// A slider over -10..10 whose first child carries its label.
  static Engine::Slider* LabelledSlider(const char* name) {
    GameObject* object = GameObject::Create(name);
    GameObject::Create("Label", object->GetTransform())->AddComponent<Engine::Text>();
    auto* slider = object->AddComponent<Engine::Slider>();
    // The range has to reach below zero to hold offsets such as the follow offset's z of -3.
    slider->minValue = -10;
    slider->maxValue = 10;
    return slider;
  }
  static std::string LabelOf(const Engine::Slider* slider) {
    // Works only for sliders from LabelledSlider: the first child and its Text are used without a
    // check.
    return slider->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::Text>()->text;
  }
  static Engine::InputField* Field(const std::string& text) {
    auto* field = GameObject::Create("Field")->AddComponent<Engine::InputField>();
    field->SetText(text);
    return field;
  }
};

TEST(FormatOneDecimalTest, ShowsAtMostOneDecimalWithHalvesAwayFromZero) {
  // 2.25 is exact in binary, so it is a true half: 22.5 tenths round away from zero to 23, shown
  // as "2.3". A whole result drops its decimal, as 0.96 does in becoming "1", and -0.04 rounds to
  // zero and loses its minus sign too.
  const struct {
    float value;
    const char* shown;
  } cases[] = {{2.25f, "2.3"},  {2.0f, "2"},  {-2.25f, "-2.3"}, {0.04f, "0"},   {-0.04f, "0"},
               {-0.5f, "-0.5"}, {0.96f, "1"}, {12.34f, "12.3"}, {-10.0f, "-10"}};
  for (const auto& c : cases) EXPECT_EQ(FormatOneDecimal(c.value), c.shown) << c.value;
}

TEST_F(GameTestPanelTest, WithoutACameraEveryCameraOperationWarnsAndLeavesTheSlidersAlone) {
  GameTestPanel* panel = Panel();
  Engine::Slider* slider = LabelledSlider("FollowX");
  // A value other than zero, so that a handler writing to the slider without a camera would show
  // up at the end.
  slider->SetValue(4);
  panel->camFollowOffSetSliderX = slider;
  panel->GetGameObject()->SetActive(true);
  Frames(1);
  EXPECT_TRUE(log.Contains("Virtual camera is null"));
  // Member pointers let one loop cover all four operations; the log is cleared before each, so
  // each has to give the warning itself.
  for (void (GameTestPanel::*operation)() :
       {&GameTestPanel::SetCamOffSetValues, &GameTestPanel::ResetCamToDefaults,
        &GameTestPanel::ResetTrackOffSetToDefaults, &GameTestPanel::ResetLookAimOffSetToDefaults}) {
    log.Clear();
    (panel->*operation)();
    EXPECT_TRUE(log.Contains("Virtual camera is null"));
  }
  EXPECT_EQ(slider->GetValue(), 4.0f);
  // The label was never filled, so the missing camera stopped the label update as well as the
  // slider's.
  EXPECT_EQ(LabelOf(slider), "");
}

TEST_F(GameTestPanelTest, CapturesTheCameraOffsetsAppliesTheSlidersAndResetsToTheCapture) {
  auto* camera = GameObject::Create("GameCamera")->AddComponent<Engine::VirtualCamera>();
  // The y of 2.25 tells the stored value from the shown one: the slider keeps 2.25 while its label
  // reads "2.3".
  camera->followOffset = {1.0f, 2.25f, -3.0f};
  camera->trackedObjectOffset = {0.0f, 1.5f, 0.5f};
  GameTestPanel* panel = Panel();
  panel->gameVirtualCam = camera;
  Engine::Slider* follow[3] = {LabelledSlider("FollowX"), LabelledSlider("FollowY"), LabelledSlider("FollowZ")};
  Engine::Slider* aim[3] = {LabelledSlider("AimX"), LabelledSlider("AimY"), LabelledSlider("AimZ")};
  panel->camFollowOffSetSliderX = follow[0];
  panel->camFollowOffSetSliderY = follow[1];
  panel->camFollowOffSetSliderZ = follow[2];
  panel->camLookAimOffSetSliderX = aim[0];
  panel->camLookAimOffSetSliderY = aim[1];
  panel->camLookAimOffSetSliderZ = aim[2];
  panel->GetGameObject()->SetActive(true);
  Frames(1);

  // defTranspose keeps the follow offset and defComposer the tracked-object offset; the resets
  // below go back to these.
  EXPECT_EQ(panel->defTranspose, camera->followOffset);
  EXPECT_EQ(panel->defComposer, camera->trackedObjectOffset);
  EXPECT_EQ(follow[1]->GetValue(), 2.25f);
  EXPECT_EQ(LabelOf(follow[1]), "2.3");
  EXPECT_EQ(LabelOf(follow[2]), "-3");
  EXPECT_EQ(LabelOf(aim[1]), "1.5");

  follow[0]->SetValue(5);
  aim[2]->SetValue(-0.25f);
  // Only two sliders were moved, but both offsets are compared whole: the untouched axes must keep
  // their exact values, such as 2.25, and not the rounded numbers on their labels.
  panel->SetCamOffSetValues();
  EXPECT_EQ(camera->followOffset, glm::vec3(5.0f, 2.25f, -3.0f));
  EXPECT_EQ(camera->trackedObjectOffset, glm::vec3(0.0f, 1.5f, -0.25f));
  EXPECT_EQ(LabelOf(follow[0]), "5");
  // -0.25 is -2.5 tenths, which rounds away from zero to -3.
  EXPECT_EQ(LabelOf(aim[2]), "-0.3");

  // One call restores both offsets and also brings the sliders and their labels back in line with
  // them.
  panel->ResetCamToDefaults();
  EXPECT_EQ(camera->followOffset, glm::vec3(1.0f, 2.25f, -3.0f));
  EXPECT_EQ(camera->trackedObjectOffset, glm::vec3(0.0f, 1.5f, 0.5f));
  EXPECT_EQ(follow[0]->GetValue(), 1.0f);
  EXPECT_EQ(LabelOf(aim[2]), "0.5");
}

TEST_F(GameTestPanelTest, SpeedSliderScalesTimeAndTheFixedStepAndResetRestoresBoth) {
  GameTestPanel* panel = Panel();
  auto* speed = GameObject::Create("Speed")->AddComponent<Engine::Slider>();
  // The range is widened before the value is set, so that 2 lies within it.
  speed->maxValue = 4;
  speed->SetValue(2);
  panel->gameSpeedSlider = speed;
  panel->SetGameSpeed();
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 2.0f);
  // The fixed step grows with the speed, 0.02 * 2 = 0.04, so the number of physics steps per real
  // second stays the same: 2 / 0.04 = 50, as 1 / 0.02 = 50 at normal speed.
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.04f);
  panel->ResetGameSpeed();
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(speed->GetValue(), 1.0f);
}

TEST_F(GameTestPanelTest, UpgradeFieldsEchoTheNumberAndLeaveTheReminder) {
  GameTestPanel* panel = Panel();
  panel->damageInputField = Field("7");
  auto* echo = GameObject::Create("Damage")->AddComponent<Engine::Text>();
  panel->currentDamageText = echo;
  panel->SetDamageLevel();
  EXPECT_EQ(echo->text, "7");
  // The setter echoes the number and logs this reminder, which the next test uses as the sign that
  // a handler went all the way through.
  EXPECT_TRUE(log.Contains("Please implement your upgrade system in to test panel"));
}

TEST_F(GameTestPanelTest, UpgradeFieldsThatHoldNoNumberWarnByNameAndEchoNothing) {
  GameTestPanel* panel = Panel();
  // Each row ties an input field to its echo text, its handler and the field name expected in the
  // warning, so a handler wired to another's field or text fails here.
  const struct {
    Engine::Ref<Engine::InputField> GameTestPanel::*field;
    Engine::Ref<Engine::Text> GameTestPanel::*echo;
    void (GameTestPanel::*apply)();
    const char* name;
  } cases[] = {
      {&GameTestPanel::fireRateInputField, &GameTestPanel::currentFireRateText, &GameTestPanel::SetFireRateLevel,
       "fireRateInputField"},
      {&GameTestPanel::damageInputField, &GameTestPanel::currentDamageText, &GameTestPanel::SetDamageLevel,
       "damageInputField"},
      {&GameTestPanel::rangeInputField, &GameTestPanel::currentRangeText, &GameTestPanel::SetRangeLevel,
       "rangeInputField"},
      {&GameTestPanel::incomeInputField, &GameTestPanel::currentIncomeText, &GameTestPanel::SetIncomeLevel,
       "incomeInputField"},
  };
  for (const auto& c : cases) {
    // "2.5" is a number but not a whole one, and upgrade levels are whole, so it is refused like
    // plain text.
    for (const char* typed : {"abc", "", "2.5"}) {
      SCOPED_TRACE(std::string(c.name) + " \"" + typed + "\"");
      log.Clear();
      panel->*c.field = Field(typed);
      auto* echo = GameObject::Create("Echo")->AddComponent<Engine::Text>();
      // Starting from "3" shows that a refused entry leaves the old text in place and does not
      // blank it.
      echo->SetText("3");
      panel->*c.echo = echo;
      (panel->*c.apply)();
      EXPECT_EQ(echo->text, "3");
      EXPECT_TRUE(log.Contains(c.name));
      EXPECT_FALSE(log.Contains("Please implement your upgrade system"));
    }
  }
}

TEST_F(GameTestPanelTest, HandlersDoNothingWhileTheValuesAreBeingCaptured) {
  GameTestPanel* panel = Panel();
  panel->incomeInputField = Field("4");
  auto* echo = GameObject::Create("Income")->AddComponent<Engine::Text>();
  panel->currentIncomeText = echo;
  // Set by hand to put the panel in its capturing state. The field holds a valid "4", so this flag
  // is the only thing that can keep the echo empty.
  panel->isOverridingSaves = true;
  panel->SetIncomeLevel();
  EXPECT_EQ(echo->text, "");
}

}  // namespace
