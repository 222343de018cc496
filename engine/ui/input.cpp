/*
 * Folds input events into per-frame and lasting state, and serves it through the free functions in
 * Input. BeginFrame has to run before a frame's events are passed to Apply: it clears the presses
 * and releases of the frame before, while held keys, held buttons and the pointer position carry
 * over.
 */
#include "engine/ui/input.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace Engine {

namespace {
// The limit for each key list. The constructor reserves this much and Apply drops keys beyond it,
// so the lists do not reallocate while filling.
constexpr size_t KEY_CAPACITY = 64;
}

InputState::InputState() {
  keysDown.reserve(KEY_CAPACITY);
  keysHeld.reserve(KEY_CAPACITY);
  keysUp.reserve(KEY_CAPACITY);
}

bool InputState::Has(const std::vector<int>& keys, int keyCode) {
  return std::find(keys.begin(), keys.end(), keyCode) != keys.end();
}

int InputState::ButtonOf(const InputEvent& event) {
  if (event.pointerKind == PointerKind::Touch) return 0;
  // Mouse buttons arrive as negative pointer ids: -1 gives 0, -2 gives 1, -3 gives 2. Anything
  // beyond is clamped, so the result can always index the arrays.
  return std::clamp(-event.pointerId - 1, 0, 2);
}

void InputState::BeginFrame() {
  keysDown.clear();
  keysUp.clear();
  focusLost = false;
  std::fill(std::begin(buttonsDown), std::end(buttonsDown), false);
  std::fill(std::begin(buttonsUp), std::end(buttonsUp), false);
}

void InputState::Apply(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::KeyDown:
      // An auto-repeat is no new press, but the line below still marks its key as held if it was
      // not.
      if (!event.repeat && keysDown.size() < KEY_CAPACITY) keysDown.push_back(event.keyCode);
      if (!KeyHeld(event.keyCode) && keysHeld.size() < KEY_CAPACITY) keysHeld.push_back(event.keyCode);
      break;
    case InputEventType::KeyUp:
      std::erase(keysHeld, event.keyCode);
      if (keysUp.size() < KEY_CAPACITY) keysUp.push_back(event.keyCode);
      break;
    case InputEventType::PointerDown: {
      const int button = ButtonOf(event);
      if (event.pointerKind == PointerKind::Touch) ++touchesHeld;
      buttonsDown[button] = buttonsHeld[button] = true;
      pointerPosition = event.position;
      break;
    }
    case InputEventType::PointerUp: {
      const int button = ButtonOf(event);
      // The primary button stays held while another finger is still down.
      if (event.pointerKind == PointerKind::Touch) touchesHeld = std::max(0, touchesHeld - 1);
      // With two fingers down, lifting one leaves touchesHeld at 1 and button 0 held, though
      // buttonsUp still reports the release.
      if (event.pointerKind == PointerKind::Mouse || touchesHeld == 0) buttonsHeld[button] = false;
      buttonsUp[button] = true;
      pointerPosition = event.position;
      break;
    }
    case InputEventType::PointerMove:
      pointerPosition = event.position;
      break;
    case InputEventType::TextInput:
      break;
    case InputEventType::FocusLost:
      focusLost = true;
      break;
  }
}

namespace Input {

// Looked up on each call, so the answer follows whichever world is current.
static const InputState& State() { return World::Current().GetSubsystem<EventSystem>().GetInputState(); }

bool GetKeyDown(int keyCode) { return State().KeyDown(keyCode); }
bool GetKey(int keyCode) { return State().KeyHeld(keyCode); }
bool GetKeyUp(int keyCode) { return State().KeyUp(keyCode); }
bool GetMouseButtonDown(int button) { return State().ButtonDown(button); }
bool GetMouseButton(int button) { return State().ButtonHeld(button); }
bool GetMouseButtonUp(int button) { return State().ButtonUp(button); }
glm::vec2 GetPointerPosition() { return State().PointerPosition(); }
const std::vector<int>& GetKeyDownEvents() { return State().KeyDownEvents(); }
bool FocusLostThisFrame() { return State().FocusLost(); }

}  // namespace Input

}  // namespace Engine
