#pragma once
// What the event system sends to UI elements, and the interfaces a component implements to receive it.
// An event goes to the topmost raycast target under the pointer and up its parents to the first object
// with an active, enabled component that implements the matching interface.

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/input_event.h"

namespace Engine {

struct PointerEventData {
  int pointerId = -1;  ///< mouse: -1 left, -2 right, -3 middle; touch: finger index from 0
  PointerKind pointerKind = PointerKind::Mouse;
  glm::vec2 position{0.0f};       ///< screen pixels of the game view, origin bottom-left, y up
  glm::vec2 delta{0.0f};          ///< since this pointer's previous event, pixels
  glm::vec2 pressPosition{0.0f};  ///< where the press began
  bool dragging = false;
  Ref<GameObject> hit;           ///< topmost raycast target under the pointer at this event
  Ref<GameObject> pointerPress;  ///< the object that took the press (down or click handler)
  Ref<GameObject> pointerDrag;   ///< the object that receives the drag events

  /// A touch or the left mouse button; controls ignore the other buttons.
  bool IsPrimary() const { return pointerKind == PointerKind::Touch || pointerId == -1; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

/// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

/// Sent when a press is released over the same object that took it, unless a drag elsewhere took over.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

/// Drag events keep going to the object found at the press until the pointer is released.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
  /// False: drag events begin with the first movement instead of after the drag threshold (sliders).
  virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

/// Selection: a press selects the first object up the hierarchy that implements this, and deselects
/// the previous one.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

/// Keys and typed text, sent to the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  /// UTF-8 text as the platform composed it (one or more characters).
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnKeyDown(int keyCode) = 0;
};

/// The first active, enabled component of `object` that implements Handler, or null.
template <class Handler>
Handler* FindHandler(const GameObject& object) {
  for (const auto& component : object.Components()) {
    auto* handler = dynamic_cast<Handler*>(component.get());
    if (handler && component->IsActiveAndEnabled()) return handler;
  }
  return nullptr;
}

/// `object` or its first parent that has a Handler, or null.
template <class Handler>
GameObject* FindHandlerObject(GameObject* object) {
  for (GameObject* at = object; at;) {
    if (FindHandler<Handler>(*at)) return at;
    Transform* parent = at->GetTransform()->GetParent();
    at = parent ? parent->GetGameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace Engine
