#pragma once
// ImGuiOverlay: the developer overlay drawn by Dear ImGui over the renderer's window. It feeds ImGui the
// window's SDL events, runs an ImGui frame while the overlay's drawers draw (Overlay::Render) and
// submits the frame's draw lists in a renderer overlay pass after the UI canvases, into the game view
// itself, so that screenshots show it. ImGui's display is the portrait view, in its pixels, not the
// whole window: mouse positions are moved into the view to match.

#include <memory>

#include "engine/ui/overlay.h"

namespace Engine {

class Renderer;
class Window;

class ImGuiOverlay final : public OverlayBackend {
 public:
  /// Where the pass runs among the renderer's overlay passes (after UiRenderer::PASS_ORDER).
  static constexpr int PASS_ORDER = 200;

  /// Starts ImGui on `window` (its GL context current) and hooks it up: the window's raw events,
  /// `overlay`'s backend and a pass of `renderer`. All three must outlive the result. Null (logged)
  /// when ImGui's platform or GL side cannot start.
  static std::unique_ptr<ImGuiOverlay> Create(Window& window, Renderer& renderer, Overlay& overlay);
  /// Unhooks everything and ends ImGui; the GL context must still exist.
  ~ImGuiOverlay() override;
  ImGuiOverlay(const ImGuiOverlay&) = delete;
  ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

  OverlayCanvas& BeginFrame() override;
  void EndFrame() override;
  /// Mouse presses and moves while ImGui wants the mouse (over one of its windows, or dragging one),
  /// keys and text while it wants the keyboard. Releases always reach the game, so that nothing the
  /// game saw pressed stays held.
  bool Captures(const InputEvent& event) const override;

 private:
  struct State;
  explicit ImGuiOverlay(std::unique_ptr<State> initial);
  void Submit(bool gpu);
  void ReleaseGpu();

  std::unique_ptr<State> state;
};

}  // namespace Engine
