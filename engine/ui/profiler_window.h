#pragma once
// ProfilerWindow: a developer overlay window of where the frame time goes, by the world's own frame
// profile: scripts, physics, UI (input, canvases, the overlay) and rendering, with the frame's draw
// calls, live objects and heap allocations (where the program counts them), and a graph of the last
// frames' times. It records frames from the first time it is opened.

#include <array>

#include "engine/core/frame_profile.h"
#include "engine/core/world.h"
#include "engine/ui/overlay.h"

namespace Engine {

class ProfilerWindow final : public Subsystem, public OverlayDrawer {
 public:
  /// Frames the graph and the mean and worst times cover: three seconds at 60 frames a second.
  static constexpr int HISTORY = 180;

  bool IsOpen() const { return open; }
  void SetOpen(bool value);

  /// Records the frame that ended last and, while open, draws the window.
  void OnOverlay(OverlayCanvas& canvas) override;

 private:
  std::array<FrameProfile, HISTORY> frames{};
  std::array<float, HISTORY> frameMs{};
  int next = 0;      ///< where the next frame's time goes
  int recorded = 0;  ///< up to HISTORY
  bool open = false;
  bool drawing = false;  ///< added to the overlay
};

}  // namespace Engine
