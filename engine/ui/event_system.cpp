/*
 * Turns queued input into handler calls on UI objects, using a flat list of graphics rebuilt when
 * the UI changes. BeforeUpdate refreshes that list through UpdateLayout, then passes each event to
 * the polled input state and to Deliver. Pointer events find or claim a slot that remembers the
 * press, drag target and click eligibility between events, and Raycast searches the list for what
 * lies under them. Keys and text skip the raycast and go to the selected object, which PointerDown
 * or SetSelected chose earlier.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>

#include "engine/core/frame_profile.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {

namespace {

// Initialised for its side effect, registering this class's frame phase; nothing reads the
// constant.
[[maybe_unused]] const bool PROFILED = FrameProfiler::SetPhase(typeid(EventSystem), FramePhase::Ui);

constexpr size_t EVENT_CAPACITY = 256;
constexpr size_t GRAPHIC_CAPACITY = 512;

/// Calls every active, enabled Handler on `object`, in component order.
template <class Handler, class Call>
void Execute(GameObject* object, Call&& call) {
  if (!object || !object->ActiveInHierarchy()) return;
  const auto& components = object->Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    // The state is checked just before each call, so a handler that disables a later component
    // keeps that one from being called.
    if (auto* handler = dynamic_cast<Handler*>(component); handler && component->IsActiveAndEnabled()) call(*handler);
  }
}

// Length of a character from its first byte: 0xE2 shifted right by 4 is 0xE, so 3. Stray
// continuation bytes and invalid leads count as 1, which keeps the scan moving forward.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

// Both event queues are reserved because BeforeUpdate swaps them. The sizes are starting
// capacities, not limits.
EventSystem::EventSystem() {
  pending.reserve(EVENT_CAPACITY);
  delivering.reserve(EVENT_CAPACITY);
  graphics.reserve(GRAPHIC_CAPACITY);
  collectBuffer.reserve(GRAPHIC_CAPACITY);
  canvases.reserve(16);
  ranges.reserve(16);
}

EventSystem& EventSystem::Current() { return World::Current().GetSubsystem<EventSystem>(); }

void EventSystem::Inject(const InputEvent& event) { pending.push_back(event); }

void EventSystem::InjectPointer(InputEventType type, glm::vec2 screenPosition, int pointerId, PointerKind kind) {
  InputEvent event;
  event.type = type;
  event.position = screenPosition;
  event.pointerId = pointerId;
  event.pointerKind = kind;
  Inject(event);
}

void EventSystem::InjectKey(int keyCode, bool down) {
  InputEvent event;
  event.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
  event.keyCode = keyCode;
  Inject(event);
}

void EventSystem::InjectText(std::string_view utf8) {
  InputEvent event;
  event.type = InputEventType::TextInput;
  // Split on character boundaries so that no event carries half a character.
  size_t at = 0;
  while (at < utf8.size()) {
    size_t length = 0;
    while (at + length < utf8.size()) {
      const size_t next = Utf8Length(static_cast<unsigned char>(utf8[at + length]));
      // Stopping at >= leaves at least one byte of the zeroed array as a terminator.
      if (length + next >= sizeof(event.text)) break;
      length += next;
    }
    // A character cut short at the end of the input is counted at its full length, which would
    // read past the view without this clamp.
    length = std::min(length, utf8.size() - at);
    std::memset(event.text, 0, sizeof(event.text));
    std::memcpy(event.text, utf8.data() + at, length);
    Inject(event);
    at += length;
  }
}

void EventSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
  uiChanged = true;
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  std::erase(canvases, canvas);
  uiChanged = true;
}

void EventSystem::NoteUiChanged() {
  if (!World::Exists()) return;
  // FindSubsystem rather than GetSubsystem, so that a change notice does not create an event
  // system where none is in use.
  if (EventSystem* events = World::Current().FindSubsystem<EventSystem>()) events->uiChanged = true;
}

void EventSystem::UpdateLayout() {
  // Few canvases; an insertion sort keeps equal orders in registration order without allocating.
  bool reordered = false;
  // Orders 5, 0, 5 become 0, 5, 5 after one swap; the strict comparison leaves the two fives as
  // they were.
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j) {
      std::swap(canvases[j - 1], canvases[j]);
      reordered = true;
    }
  // Laid out and collected already: the trees are walked again only after something in them changed.
  if (!uiChanged && !reordered && !AnyCanvasNeedsLayout()) return;

  ranges.clear();
  graphics.clear();
  for (Canvas* canvas : canvases) {
    Transform* parent = canvas->GetTransform()->GetParent();
    // Its graphics arrive with the root's, since CollectGraphics descends through nested canvases,
    // so its own sortingOrder does not place it.
    if (parent && parent->GetGameObject()->GetComponentInParent<Canvas>()) continue;  // laid out by its root
    canvas->Layout(screenSize);
    collectBuffer.clear();
    canvas->CollectGraphics(collectBuffer);
    const size_t begin = graphics.size();
    for (Graphic* graphic : collectBuffer) graphics.emplace_back(graphic);
    // Ranges are half open: canvases with 3 and 2 graphics get 0 to 3 and 3 to 5.
    ranges.push_back({canvas, begin, graphics.size()});
  }
  // After the walk: a canvas's own rectangle, set as it lays out, is part of this layout.
  uiChanged = false;
}

// Catches changes that raise no flag, such as a new screen size or a canvas's public settings
// assigned directly.
bool EventSystem::AnyCanvasNeedsLayout() const {
  // Read only while nothing changed: a canvas that went away changed the UI, so these are all still here.
  for (const CanvasGraphics& range : ranges)
    if (range.canvas->NeedsLayout(screenSize)) return true;
  return false;
}

// Both loops run backwards through the draw order, so the first match is the one drawn last. The
// index stays one past the graphic tested, which lets an unsigned counter stop at begin: range 3
// to 5 tests 4, then 3.
GameObject* EventSystem::Raycast(glm::vec2 screenPoint) const {
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    if (!range->canvas->IsScreenSpace()) continue;
    for (size_t i = range->end; i > range->begin; --i) {
      const Graphic* graphic = graphics[i - 1].Get();
      if (graphic && graphic->Raycast(screenPoint)) return graphic->GetGameObject();
    }
  }
  return nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
  if (selected.Get() == object) return;
  GameObject* previous = selected.Get();
  // Assigned before the callbacks, so OnDeselect already sees the new object through GetSelected.
  selected = object;
  Execute<ISelectHandler>(previous, [](ISelectHandler& handler) { handler.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& handler) { handler.OnSelect(); });
}

bool EventSystem::IsPressed(int pointerId) const {
  for (const Pointer& pointer : pointers)
    if (pointer.used && pointer.data.pointerId == pointerId) return pointer.pressed;
  return false;
}

// The whole array is searched before a free slot is claimed, as the pointer's own slot may lie
// after a free one. With every slot taken a new pointer gets null, and Deliver drops its event.
EventSystem::Pointer* EventSystem::FindPointer(int pointerId, bool create) {
  Pointer* freeSlot = nullptr;
  for (Pointer& pointer : pointers) {
    if (pointer.used && pointer.data.pointerId == pointerId) return &pointer;
    if (!pointer.used && !freeSlot) freeSlot = &pointer;
  }
  if (!create || !freeSlot) return nullptr;
  *freeSlot = Pointer{};
  freeSlot->used = true;
  freeSlot->data.pointerId = pointerId;
  return freeSlot;
}

// Layout comes first so that raycasts use current positions. The swap sends events injected by
// handlers to the other vector, leaving the one being iterated untouched.
void EventSystem::BeforeUpdate() {
  input.BeginFrame();
  UpdateLayout();
  std::swap(pending, delivering);
  for (const InputEvent& event : delivering) {
    // Applied before delivery, so handlers that poll the input state already see this event.
    input.Apply(event);
    Deliver(event);
  }
  // This vector becomes pending at the next swap, so anything left in it would be delivered again.
  delivering.clear();
}

void EventSystem::Deliver(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::PointerDown:
      if (Pointer* pointer = FindPointer(event.pointerId, true)) PointerDown(*pointer, event);
      break;
    case InputEventType::PointerMove:
      // Only the mouse may claim a slot by moving, since it hovers without a press; a touch move
      // with no slot is dropped.
      if (Pointer* pointer = FindPointer(event.pointerId, event.pointerKind == PointerKind::Mouse))
        PointerMove(*pointer, event);
      break;
    case InputEventType::PointerUp:
      if (Pointer* pointer = FindPointer(event.pointerId, false)) PointerUp(*pointer, event);
      break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
    case InputEventType::TextInput:
      TextOrKey(event);
      break;
    case InputEventType::FocusLost:
      break;
  }
}

void EventSystem::PointerDown(Pointer& pointer, const InputEvent& event) {
  PointerEventData& data = pointer.data;
  if (pointer.pressed) {
    PointerUp(pointer, event);  // a lost release: end the old press cleanly first
    // PointerUp frees a touch's slot, but this pointer is about to hold a new press.
    pointer.used = true;
  }
  data.pointerKind = event.pointerKind;
  data.delta = glm::vec2(0.0f);
  data.position = data.pressPosition = event.position;
  data.dragging = false;
  GameObject* hit = Raycast(event.position);
  data.hit = hit;

  // Runs before the press is delivered, so OnDeselect and OnSelect precede OnPointerDown. Finding
  // no select handler clears the selection.
  SetSelected(FindHandlerObject<ISelectHandler>(hit));

  GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
  data.pointerPress = press;
  data.pointerDrag = FindHandlerObject<IDragHandler>(hit);
  pointer.pressed = true;
  pointer.eligibleForClick = true;
  if (press) {
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
  } else {
    // An object that handles clicks but not presses still has to be remembered, or PointerUp would
    // have nothing to compare the release with.
    data.pointerPress = FindHandlerObject<IPointerClickHandler>(hit);
  }
}

void EventSystem::PointerMove(Pointer& pointer, const InputEvent& event) {
  PointerEventData& data = pointer.data;
  data.delta = event.position - data.position;
  data.position = event.position;
  data.pointerKind = event.pointerKind;
  // Hover moves end here, having only updated the position and delta.
  if (!pointer.pressed || data.delta == glm::vec2(0.0f)) return;
  data.hit = Raycast(event.position);

  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  if (!data.dragging) {
    const IDragHandler* handler = FindHandler<IDragHandler>(*drag);
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
    // starts the drag. A handler that opts out starts on the first real movement.
    const float threshold = handler && !handler->UsesDragThreshold() ? 0.0f : settings.dragThresholdPixels;
    if (glm::length(data.position - data.pressPosition) < threshold) return;
    data.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    GameObject* press = data.pointerPress.Get();
    if (press != drag) {
      // Another object took the drag: the press ends here and can no longer become a click.
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      pointer.eligibleForClick = false;
      // Cleared so that the release does not send this object a second OnPointerUp.
      data.pointerPress = nullptr;
    }
  }
  // The move that begins a drag also delivers its first OnDrag.
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Pointer& pointer, const InputEvent& event) {
  PointerEventData& data = pointer.data;
  data.delta = event.position - data.position;
  data.position = event.position;
  if (pointer.pressed) {
    GameObject* hit = Raycast(event.position);
    data.hit = hit;
    GameObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Handler objects are compared, not graphics, so pressing a button's label and releasing on
    // its background still clicks. Dragging the pressed object itself keeps it eligible, giving a
    // click and then OnEndDrag.
    if (press && pointer.eligibleForClick && FindHandlerObject<IPointerClickHandler>(hit) == press)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging) Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // Reset only after the handlers have run, because they read the press and drag targets from
  // data.
  pointer.pressed = false;
  pointer.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.pointerDrag = nullptr;
  // A lifted finger is gone; the mouse stays, so that hover moves keep a position for the next delta.
  if (event.pointerKind == PointerKind::Touch) pointer.used = false;
}

void EventSystem::TextOrKey(const InputEvent& event) {
  GameObject* target = selected.Get();
  if (!target) return;
  if (event.type == InputEventType::TextInput) {
    // The view points into the queued event, so a handler that keeps the text must copy it.
    const std::string_view text(event.text, strnlen(event.text, sizeof(event.text)));
    Execute<ITextInputHandler>(target, [&](ITextInputHandler& h) { h.OnTextInput(text); });
  } else if (event.type == InputEventType::KeyDown) {
    Execute<ITextInputHandler>(target, [&](ITextInputHandler& h) { h.OnKeyDown(event.keyCode); });
  }
}

}  // namespace Engine
