#pragma once
// UiRenderer: draws the UI canvases through the renderer, in an overlay pass after the 3D scene and
// before the developer overlay. Made with the first canvas that is enabled. Each GPU frame it lays the
// canvases out for the view being drawn (the view is the screen the UI covers), batches every visible
// graphic into one vertex buffer and draws it: world-space canvases against the scene's depth, then
// screen-space canvases over everything. In null mode the pass returns at once: nothing is built.

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/internal/ui_batch.h"

namespace Engine {

class Renderer;
struct RenderContext;

class UiRenderer final : public Subsystem {
 public:
  /// Where the pass runs among the renderer's overlay passes.
  static constexpr int PASS_ORDER = 100;

  struct Stats {
    int drawCalls = 0;
    int vertices = 0;
  };

  UiRenderer();
  ~UiRenderer() override;

  /// The last frame's counts; zero in null mode.
  const Stats& GetStats() const { return stats; }
  /// The last frame's geometry; empty in null mode.
  const UiBatch& GetBatch() const { return batch; }

 private:
  class Gpu;
  void Draw(const RenderContext& context);

  std::shared_ptr<Gpu> gpu;
  Renderer* renderer;  ///< the world's; it calls the pass, so it is there whenever the pass runs
  UiBatch batch;
  Stats stats;
};

}  // namespace Engine
