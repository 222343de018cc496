// The click hider: its object stays up until the first press anywhere on screen.

#include "devtools/set_active_false_on_global_mouse_click.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "tests/support/test_world.h"

namespace {

using SetActiveFalseOnGlobalMouseClickTest = Engine::Testing::WorldTest;

TEST_F(SetActiveFalseOnGlobalMouseClickTest, APressAnywhereHidesTheObject) {
  Engine::GameObject* hint = Engine::GameObject::Create("Hint");
  hint->AddComponent<SetActiveFalseOnGlobalMouseClick>();
  Frames(2);
  EXPECT_TRUE(hint->ActiveSelf());
  Engine::EventSystem::Current().InjectPointer(Engine::InputEventType::PointerDown, {5, 5});
  Frames(1);
  EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
