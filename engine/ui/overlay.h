#pragma once
// The immediate-mode overlay: developer tools (the debug console, the frame-rate label, the test panel)
// draw into it each frame. Drawers run in the Render phase whether or not a window exists, so their
// input handling (test keys) works headless; without a window the canvas draws nothing and its
// buttons never report a click.

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/text_anchor.h"
#include "engine/core/world.h"
#include "engine/render/input_event.h"

namespace Engine {

/// Drawing calls for overlay drawers. Positions are screen pixels of the game view, y up. Window sizes
/// are pixels of a 540 x 960 view and grow with the view's height, so a window keeps its share of the
/// screen on larger displays.
class OverlayCanvas {
 public:
  virtual ~OverlayCanvas() = default;
  /// False headless: nothing is shown.
  virtual bool IsVisible() const { return false; }
  /// Text whose top-left corner is at `screenPosition`, under any window.
  virtual void Label(glm::vec2 screenPosition, std::string_view text, Color color = Color::White()) {
    (void)screenPosition, (void)text, (void)color;
  }
  /// Text of `fontPixels` placed in the rectangle from `rectMin` (bottom-left) by `alignment`.
  virtual void Label(glm::vec2 rectMin, glm::vec2 rectSize, std::string_view text, Color color, float fontPixels,
                     TextAnchor alignment) {
    (void)rectMin, (void)rectSize, (void)text, (void)color, (void)fontPixels, (void)alignment;
  }
  /// A movable window; returns whether its contents should be drawn (always call EndWindow).
  /// `open` (may be null) gets a close button and is cleared when it is pressed.
  virtual bool BeginWindow(const char* title, bool* open, glm::vec2 initialSize) {
    (void)title, (void)open, (void)initialSize;
    return false;
  }
  virtual void EndWindow() {}
  /// Where the next window first appears: its top-left corner, in pixels of a 540 x 960 view from the
  /// view's top-left (without it, the top-left margin).
  virtual void PlaceNextWindow(glm::vec2 topLeft) { (void)topLeft; }
  virtual void TextLine(std::string_view text, Color color = Color::White()) { (void)text, (void)color; }
  virtual bool Button(const char* label) {
    (void)label;
    return false;
  }
  virtual bool Checkbox(const char* label, bool* value) {
    (void)label, (void)value;
    return false;
  }
  /// A line graph of `count` values read from `values[first]` on, wrapping around; 0 at the bottom,
  /// `maxValue` at the top; `label` beside it.
  virtual void Graph(const char* label, const float* values, int count, int first, float maxValue, glm::vec2 size) {
    (void)label, (void)values, (void)count, (void)first, (void)maxValue, (void)size;
  }
  virtual void SameLine() {}
  virtual void Separator() {}
  /// A scrolling region filling the rest of the window; `stickToBottom` follows new lines.
  virtual bool BeginScrollRegion(const char* id, bool stickToBottom) {
    (void)id, (void)stickToBottom;
    return false;
  }
  virtual void EndScrollRegion() {}
};

class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual void OnOverlay(OverlayCanvas& canvas) = 0;
};

/// Where the overlay's frame is drawn (ImGui over the renderer's window); absent headless.
class OverlayBackend {
 public:
  virtual ~OverlayBackend() = default;
  virtual OverlayCanvas& BeginFrame() = 0;
  /// Finishes the frame's draw lists; the renderer's overlay pass submits them.
  virtual void EndFrame() = 0;
  /// Whether the overlay takes this input for itself (a pointer over one of its windows, typing into
  /// it), so that the game's event system must not see it.
  virtual bool Captures(const InputEvent& event) const {
    (void)event;
    return false;
  }
};

class Overlay final : public Subsystem {
 public:
  Overlay();
  static Overlay& Current();

  /// Registers a drawer; it must be removed before it is destroyed (components: OnEnable / OnDisable).
  void Add(OverlayDrawer* drawer);
  void Remove(OverlayDrawer* drawer);
  void SetBackend(OverlayBackend* value) { backend = value; }
  OverlayBackend* GetBackend() const { return backend; }
  /// The backend's Captures; false headless.
  bool Captures(const InputEvent& event) const { return backend && backend->Captures(event); }

  void Render() override;
  /// Before the renderer, so that the overlay's draw lists are ready for its overlay pass.
  int Order() const override { return -50; }

 private:
  std::vector<OverlayDrawer*> drawers;
  bool drawing = false;
  bool holes = false;
  OverlayBackend* backend = nullptr;
  OverlayCanvas headless;
};

}  // namespace Engine
