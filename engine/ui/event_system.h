#pragma once
// EventSystem: routes pointer, key and text input to UI elements, once per frame in BeforeUpdate.
//
// Input arrives as InputEvents (from the window, or injected by tests and the headless autoplay) and is
// queued; each BeforeUpdate lays out every canvas, then delivers the queue in order. Mouse and touch
// take the same path:
//   down   the topmost raycast target under the pointer is hit; the press goes to the first object up
//          from it with a pointer-down handler (or else a click handler); the drag target is the first
//          object up from it with a drag handler; selection moves to the first select handler.
//   move   once the pointer has moved the drag threshold from the press: begin-drag to the drag target
//          (if that is not the pressed object, the press ends there: pointer-up, no click), then a drag
//          event on every move until release.
//   up     pointer-up to the pressed object; a click when the release is over that same object;
//          end-drag to the drag target if a drag began.
// Raycast targets are read at each event, so turning one off lets the very next press reach what lies
// behind it. Events injected while handlers run are delivered in the next frame.

#include <array>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/input_event.h"
#include "engine/ui/input.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class Canvas;
class Graphic;

struct EventSystemSettings {
  float dragThresholdPixels = 10.0f;
};

class EventSystem final : public Subsystem {
 public:
  static constexpr int MAX_POINTERS = 12;

  EventSystem();
  /// The running world's event system (made on first use).
  static EventSystem& Current();

  EventSystemSettings settings;

  /// Queues an event for the next BeforeUpdate. Pointer deltas are worked out here from each pointer's
  /// previous position, so injected events need only a position.
  void Inject(const InputEvent& event);
  void InjectPointer(InputEventType type, glm::vec2 screenPosition, int pointerId = -1,
                     PointerKind kind = PointerKind::Mouse);
  void InjectKey(int keyCode, bool down = true);
  /// Typed text (UTF-8); longer text is split into several events.
  void InjectText(std::string_view utf8);
  /// What was injected since the last BeforeUpdate, in order (a recording of a run's input reads it).
  const std::vector<InputEvent>& Pending() const { return pending; }

  /// The game view in pixels; canvases follow a change at the next layout.
  void SetScreenSize(glm::vec2 pixels) { screenSize = pixels; }
  glm::vec2 GetScreenSize() const { return screenSize; }

  /// Lays out every canvas for the current screen size and refreshes the draw list, when anything they
  /// show changed since the last time (NoteUiChanged, the screen, a canvas's settings or order).
  void UpdateLayout();
  /// Tells the running world's event system, if any, that a UI element's layout values, its parent or
  /// whether it draws changed. The UI components call it.
  static void NoteUiChanged();
  /// The topmost raycast target of a screen-space canvas under `screenPoint`, or null.
  GameObject* Raycast(glm::vec2 screenPoint) const;
  /// Root canvases in draw order, with their graphics; valid until the next UpdateLayout.
  struct CanvasGraphics {
    Canvas* canvas;
    size_t begin, end;  ///< range in Graphics()
  };
  const std::vector<CanvasGraphics>& CanvasesInOrder() const { return ranges; }
  const std::vector<Ref<Graphic>>& Graphics() const { return graphics; }

  GameObject* GetSelected() const { return selected.Get(); }
  /// Deselects the current object (OnDeselect) and selects `object` (OnSelect); null clears.
  void SetSelected(GameObject* object);
  const InputState& GetInputState() const { return input; }
  /// Whether a press of this pointer is being held.
  bool IsPressed(int pointerId) const;

  void BeforeUpdate() override;
  int Order() const override { return -100; }

  // Used by Canvas
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

 private:
  struct Pointer {
    bool used = false;
    bool pressed = false;
    bool eligibleForClick = false;
    PointerEventData data;
  };

  bool AnyCanvasNeedsLayout() const;
  Pointer* FindPointer(int pointerId, bool create);
  void Deliver(const InputEvent& event);
  void PointerDown(Pointer& pointer, const InputEvent& event);
  void PointerMove(Pointer& pointer, const InputEvent& event);
  void PointerUp(Pointer& pointer, const InputEvent& event);
  void TextOrKey(const InputEvent& event);

  glm::vec2 screenSize{1080.0f, 1920.0f};
  std::vector<InputEvent> pending, delivering;
  std::vector<Canvas*> canvases;
  std::vector<CanvasGraphics> ranges;
  std::vector<Ref<Graphic>> graphics;
  std::vector<Graphic*> collectBuffer;
  std::array<Pointer, MAX_POINTERS> pointers;
  bool uiChanged = true;  ///< since the last layout
  Ref<GameObject> selected;
  InputState input;
};

}  // namespace Engine
