/*
 * Loads a UI scene from JSON text and checks that enum names, numbers and event wiring reach the
 * live components. The slider's event drives the dial's fill with the value it sends, and the
 * button's event sets the caption to a fixed string from the scene. Both are triggered by calling
 * the widgets directly, with no pointer input.
 */
#include <gmock/gmock.h>

#include "engine/content/content.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::Testing {
namespace {

// UI as a designer writes it: a filled image and widgets wired to the graphics they drive.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dial", "id": "dial", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 200]},
      {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.3}]},
    {"name": "Caption", "id": "caption", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 60]},
      {"type": "Text", "text": "before"}]},
    {"name": "Slider", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Image"},
      {"type": "Slider", "onValueChanged": [
        {"target": "dial", "component": "Image", "method": "SetFillAmount", "passEventArgument": true}]}]},
    {"name": "Reset", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "caption", "component": "Text", "method": "SetText", "argument": "after"}]}]}
  ]}
]})";

class UiContentTest : public UiTest {
 protected:
  // Compares names, not the ids that the scene's event targets use. It gives null when nothing
  // matches and the last object visited when several do; the test dereferences the result at once,
  // so the names it asks for must exist.
  GameObject* Find(const char* name) {
    GameObject* found = nullptr;
    world->ForEachObject([&](GameObject* o) {
      if (o->GetName() == name) found = o;
    });
    return found;
  }
};

TEST_F(UiContentTest, FilledImagesAndWidgetWiringLoadFromContent) {
  // Has to stop the test on failure, since the lookups below would otherwise return null. The
  // loader's list of problems is printed with it.
  ASSERT_TRUE(Content::Current().LoadSceneFromText("ui.scene.json", SCENE))
      << ::testing::PrintToString(Content::Current().Problems());
  auto* dial = Find("Dial")->GetComponent<Image>();
  EXPECT_EQ(dial->type, ImageType::Filled);
  EXPECT_EQ(dial->fillMethod, FillMethod::Radial360);
  // Read before the slider moves, so this is the value from the scene text and not one set by an
  // event.
  EXPECT_FLOAT_EQ(dial->GetFillAmount(), 0.3f);

  // With passEventArgument set, the new value itself goes to SetFillAmount, so 0.8 replaces the
  // 0.3 that was loaded.
  Find("Slider")->GetComponent<Slider>()->SetValue(0.8f);
  EXPECT_FLOAT_EQ(dial->GetFillAmount(), 0.8f);
  // This listener carries its own argument, so the caption changes from "before" to "after"
  // without the button supplying any text.
  Find("Reset")->GetComponent<Button>()->Press();
  EXPECT_EQ(Find("Caption")->GetComponent<Text>()->GetText(), "after");
}

}  // namespace
}  // namespace Engine::Testing
