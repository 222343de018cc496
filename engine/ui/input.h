#pragma once
// Input: keys and pointer buttons as of this frame, for test keys and simple global checks. The event
// system fills it at the start of each frame's BeforeUpdate from the events delivered then, so "down this
// frame" holds from that point until the next frame's BeforeUpdate.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/input_event.h"

namespace Engine {

namespace KeyCode {
constexpr int BACK_QUOTE = '`';
constexpr int ALPHA0 = '0';
constexpr int ALPHA1 = '1';
}  // namespace KeyCode

/// The per-frame key and pointer state behind Input; owned by the event system.
class InputState {
 public:
  InputState();
  void BeginFrame();
  void Apply(const InputEvent& event);

  bool KeyDown(int keyCode) const { return Has(keysDown, keyCode); }
  bool KeyHeld(int keyCode) const { return Has(keysHeld, keyCode); }
  bool KeyUp(int keyCode) const { return Has(keysUp, keyCode); }
  /// Touches count as the primary (0) mouse button.
  bool ButtonDown(int button) const { return button >= 0 && button < 3 && buttonsDown[button]; }
  bool ButtonHeld(int button) const { return button >= 0 && button < 3 && buttonsHeld[button]; }
  bool ButtonUp(int button) const { return button >= 0 && button < 3 && buttonsUp[button]; }
  glm::vec2 PointerPosition() const { return pointerPosition; }
  /// Key-down events of this frame in arrival order (auto-repeats excluded).
  const std::vector<int>& KeyDownEvents() const { return keysDown; }
  bool FocusLost() const { return focusLost; }

 private:
  static bool Has(const std::vector<int>& keys, int keyCode);
  static int ButtonOf(const InputEvent& event);

  std::vector<int> keysDown, keysHeld, keysUp;
  bool buttonsDown[3] = {}, buttonsHeld[3] = {}, buttonsUp[3] = {};
  int touchesHeld = 0;
  bool focusLost = false;
  glm::vec2 pointerPosition{0.0f};
};

/// Reads the running world's input state.
namespace Input {
bool GetKeyDown(int keyCode);
bool GetKey(int keyCode);
bool GetKeyUp(int keyCode);
/// 0 primary (or any touch), 1 secondary, 2 middle.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
/// The last pointer position, screen pixels, y up.
glm::vec2 GetPointerPosition();
const std::vector<int>& GetKeyDownEvents();
/// The window was hidden, minimised or lost the focus since the previous frame.
bool FocusLostThisFrame();
}  // namespace Input

}  // namespace Engine
