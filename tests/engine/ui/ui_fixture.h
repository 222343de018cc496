#pragma once
// A world with one screen-space canvas at the reference resolution, and a way to place elements on it.

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

class UiTest : public WorldTest {
 protected:
  UiTest() {
    events().SetScreenSize({1080, 1920});
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  }

  EventSystem& events() { return EventSystem::Current(); }

  /// An element with an image, placed by its rectangle's lower-left corner and size in screen pixels.
  GameObject* Element(const std::string& name, glm::vec2 lowerLeft, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, (parent ? parent : canvas->GetGameObject())->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(glm::vec2(0));
    rect->SetAnchorMax(glm::vec2(0));
    rect->SetPivot(glm::vec2(0));
    rect->SetSizeDelta(size);
    if (parent) {
      const glm::vec2 parentLowerLeft(parent->GetTransform()->GetPosition());
      rect->SetAnchoredPosition(lowerLeft - parentLowerLeft);
    } else {
      rect->SetAnchoredPosition(lowerLeft);
    }
    object->AddComponent<Image>();
    return object;
  }

  void Press(glm::vec2 at, int id = -1, PointerKind kind = PointerKind::Mouse) {
    events().InjectPointer(InputEventType::PointerDown, at, id, kind);
  }
  void Move(glm::vec2 to, int id = -1, PointerKind kind = PointerKind::Mouse) {
    events().InjectPointer(InputEventType::PointerMove, to, id, kind);
  }
  void Release(glm::vec2 at, int id = -1, PointerKind kind = PointerKind::Mouse) {
    events().InjectPointer(InputEventType::PointerUp, at, id, kind);
  }

  Canvas* canvas = nullptr;
};

}  // namespace Engine::Testing
