#pragma once
// Input as the window delivers it, free of any windowing library's types.
//
// Positions are pixels of the game view (the letterboxed portrait area, not the whole window), with the
// origin at the view's bottom-left corner and y pointing up, the same convention as Camera's screen
// points. A pointer outside the view reports coordinates outside [0, size).

#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine {

/// FocusLost: the window was hidden, minimised or lost the keyboard focus (a phone's app going to the
/// background), the moment a game pauses itself.
enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TextInput, FocusLost };

enum class PointerKind { Mouse, Touch };

/// Key codes: printable keys are their lower-case ASCII value ('a', '1', ' '); the rest are named here.
namespace KeyCode {
constexpr int BACKSPACE = 8;
constexpr int TAB = 9;
constexpr int RETURN = 13;
constexpr int ESCAPE = 27;
constexpr int SPACE = 32;
constexpr int DELETE = 127;
constexpr int F1 = (1 << 30) | 58;  // F2..F12 follow in order
constexpr int RIGHT = (1 << 30) | 79;
constexpr int LEFT = (1 << 30) | 80;
constexpr int DOWN = (1 << 30) | 81;
constexpr int UP = (1 << 30) | 82;
constexpr int LEFT_SHIFT = (1 << 30) | 225;
constexpr int LEFT_CTRL = (1 << 30) | 224;
}  // namespace KeyCode

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;

  // Pointer events
  PointerKind pointerKind = PointerKind::Mouse;
  /// Mouse: -1 left, -2 right, -3 middle button (moves report -1); touch: the finger's index from 0.
  int pointerId = -1;
  glm::vec2 position{0.0f};  ///< view pixels, y up
  glm::vec2 delta{0.0f};     ///< movement since the previous event of this pointer, view pixels
  bool pressed = false;      ///< PointerMove: a button or finger is down

  // Key events
  int keyCode = 0;
  bool repeat = false;
  bool shift = false, ctrl = false, alt = false;

  // TextInput: UTF-8, zero-terminated
  char text[32] = {};
};

}  // namespace Engine
