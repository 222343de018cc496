/*
 * Drives a button, a slider and a text field with injected pointer, text and key input and checks
 * what they report. The fixtures each place one widget on the shared canvas and attach listeners
 * that write into fixture members, which the tests compare with the expected calls. Input is
 * injected in the order a player would make it, then a frame runs before the results are read.
 * Tests that call a setter directly read the listener's record straight away.
 */
#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::Testing {
namespace {

class ButtonTest : public UiTest {
 protected:
  // The button covers x 100..300 and y 100..200, so (150, 150) hits it and (900, 900) misses. Two
  // listeners are attached to show that adding the second does not replace the first.
  ButtonTest() {
    object = Element("button", {100, 100}, {200, 100});
    button = object->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    button->onClick.AddListener([this] { ++secondListener; });
  }
  // Both halves of the click are injected before the single frame, so the counters can be checked
  // as soon as this returns.
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
    Frames(1);
  }
  GameObject* object;
  Button* button;
  int clicks = 0, secondListener = 0;
};

TEST_F(ButtonTest, ClickRaisesEveryListenerOnce) {
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(secondListener, 1);
}

// Taps the same point that counts as a click in the test above, so the zero comes from the
// interactable switch alone.
TEST_F(ButtonTest, NotInteractableButtonSwallowsTheClick) {
  button->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(object->GetComponent<Image>()->GetTint(), button->disabledColor);
}

// Press and release get a frame each, because Tap would finish both before the pressed tint could
// be read.
TEST_F(ButtonTest, PressedTintLastsUntilRelease) {
  Press({150, 150});
  Frames(1);
  EXPECT_EQ(object->GetComponent<Image>()->GetTint(), button->pressedColor);
  EXPECT_EQ(object->GetComponent<Image>()->GetColor(), Color::White());  // tint never touches the colour
  Release({900, 900});
  Frames(1);
  EXPECT_EQ(object->GetComponent<Image>()->GetTint(), button->normalColor);
  EXPECT_EQ(clicks, 0);  // released elsewhere
}

// The pointer id -2, in place of the helpers' default -1, makes this a right click; the position
// is one where a left click counts.
TEST_F(ButtonTest, RightClickDoesNothing) {
  Press({150, 150}, -2);
  Release({150, 150}, -2);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

class SliderTest : public UiTest {
 protected:
  SliderTest() {
    object = Element("slider", {100, 500}, {800, 40});
    slider = object->AddComponent<Slider>();
    slider->onValueChanged.AddListener([this](float value) { changes.push_back(value); });
  }
  GameObject* object;
  Slider* slider;
  std::vector<float> changes;
};

// One drag along the track. For example, x 300 is (300 - 100) / 800 = 0.25 of the way, which on
// the range 10..50 gives 10 + 0.25 * 40 = 20.
struct SliderCase {
  const char* name;
  float minValue, maxValue;
  bool wholeNumbers;
  float releaseX;  ///< screen x where the drag ends; the track spans 100..900
  float expected;
};

TEST_F(SliderTest, DragSetsTheValueFromThePointer) {
  const SliderCase cases[] = {
      {"middle of 0..1", 0, 1, false, 500, 0.5f},    {"quarter of 10..50", 10, 50, false, 300, 20},
      {"whole numbers round", 0, 10, true, 390, 4},  // 3.625 rounds to 4
      {"past the end clamps", 0, 1, false, 2000, 1}, {"before the start clamps", 2, 3, false, -50, 2},
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.wholeNumbers;
    // The cases share one slider, so each starts from its own minimum, set silently and with the
    // record emptied.
    slider->SetValueWithoutNotify(c.minValue);
    changes.clear();
    // Pressing at 110 and not at 100 matters for the last case: it lifts the value to 2.0125, so
    // the drag back to 2 is a change and gets recorded.
    Press({110, 520}, 0, PointerKind::Touch);
    Move({(110 + c.releaseX) / 2, 520}, 0, PointerKind::Touch);
    Move({c.releaseX, 700}, 0, PointerKind::Touch);  // leaving the slider vertically keeps the drag
    Release({c.releaseX, 700}, 0, PointerKind::Touch);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.expected);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), c.expected);
  }
}

// Three calls leave two entries: the repeated 0.25 is silent, and the listener receives the
// clamped value, not the 7 passed in.
TEST_F(SliderTest, ValueChangedOnlyFiresOnChange) {
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);
  slider->SetValue(7);  // clamps to 1
  EXPECT_THAT(changes, ::testing::ElementsAre(0.25f, 1.0f));
}

// The fill starts with no width, so the 600 can only come from the slider: 0.75 of its 800 units.
TEST_F(SliderTest, FillFollowsTheValue) {
  GameObject* fill = Element("fill", {100, 500}, {0, 0}, object);
  auto* fillRect = fill->GetComponent<RectTransform>();
  slider->fillRect = fillRect;
  slider->SetValue(0.75f);
  Frames(1);
  EXPECT_FLOAT_EQ(fillRect->GetSize().x, 600.0f);
}

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    object = Element("field", {100, 100}, {400, 80});
    field = object->AddComponent<InputField>();
    field->onEndEdit.AddListener([this](std::string text) { ended.push_back(text); });
  }
  // The click has to come first, since a field that is not selected ignores text. The end key then
  // closes the edit: Return keeps what was typed, Escape drops it.
  void Type(std::string_view text, int endKey = KeyCode::RETURN) {
    Press({150, 150});
    Release({150, 150});
    events().InjectText(text);
    events().InjectKey(endKey);
    Frames(1);
  }
  GameObject* object;
  InputField* field;
  std::vector<std::string> ended;
};

struct TypingCase {
  const char* name;
  ContentType type;
  const char* typed;
  const char* expected;  ///< the text when the edit ends
};

// Characters that do not fit are dropped one at a time and the rest stay, so "3.5" as an integer
// becomes "35", not "3". What remains must also be a number when the edit ends, or the field is
// emptied.
TEST_F(InputFieldTest, ContentTypeDecidesWhatCanBeTyped) {
  const TypingCase cases[] = {
      {"standard takes anything", ContentType::Standard, "Gun 2 é!", "Gun 2 é!"},
      {"integer drops letters", ContentType::IntegerNumber, "12a3", "123"},
      {"integer rejects a non-number entirely", ContentType::IntegerNumber, "abc", ""},
      {"integer sign only in front", ContentType::IntegerNumber, "-4-2", "-42"},
      {"integer has no point", ContentType::IntegerNumber, "3.5", "35"},
      {"decimal takes one point", ContentType::DecimalNumber, "2.2.5", "2.25"},
      {"a lone sign is not a number", ContentType::IntegerNumber, "-", ""},
      {"a lone point is not a number", ContentType::DecimalNumber, "x.", ""},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    field->contentType = c.type;
    field->SetText("");
    ended.clear();
    Type(c.typed);
    EXPECT_EQ(field->GetText(), c.expected);
    EXPECT_THAT(ended, ::testing::ElementsAre(c.expected));
    EXPECT_FALSE(field->IsFocused());
  }
}

// The field can hold digits that no int can; TryGetInt reports that by returning false. Starting
// from -1 shows that the 500 was really written.
TEST_F(InputFieldTest, NumbersReadBackOnlyWhenTheyAreNumbers) {
  field->contentType = ContentType::IntegerNumber;
  int number = -1;
  field->SetText("500");
  EXPECT_TRUE(field->TryGetInt(number));
  EXPECT_EQ(number, 500);
  field->SetText("99999999999");  // typed digit by digit, it is still out of range
  EXPECT_FALSE(field->TryGetInt(number));
  field->SetText("");
  EXPECT_FALSE(field->TryGetInt(number));
}

// Cancelling still raises onEndEdit once, with the restored text.
TEST_F(InputFieldTest, EscapeRestoresTheTextBeforeTheEdit) {
  field->SetText("120");
  Type("45", KeyCode::ESCAPE);
  EXPECT_EQ(field->GetText(), "120");
  EXPECT_THAT(ended, ::testing::ElementsAre("120"));
}

// No end key is sent here; the second press, outside the field, closes the edit and keeps the
// text.
TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
  Press({150, 150});
  Release({150, 150});
  events().InjectText("ab");
  events().InjectKey(KeyCode::BACKSPACE);
  Press({900, 1500});
  Frames(1);
  EXPECT_EQ(field->GetText(), "a");
  EXPECT_THAT(ended, ::testing::ElementsAre("a"));
}

TEST_F(InputFieldTest, TextIsIgnoredWhileNotSelected) {
  events().InjectText("zz");
  Frames(1);
  EXPECT_EQ(field->GetText(), "");
}

}  // namespace
}  // namespace Engine::Testing
