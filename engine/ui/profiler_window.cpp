/*
 * Keeps a ring of recent frame profiles and shows the latest, mean and worst times in an overlay
 * window. The first opening registers the window as an overlay drawer, and from then on OnOverlay
 * records a frame before it decides whether to draw. Closing the window therefore stops the
 * drawing but not the recording.
 */
#include "engine/ui/profiler_window.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/allocation_count.h"
#include "engine/render/renderer.h"
#include "engine/ui/internal/ui_renderer.h"

namespace Engine {

namespace {

[[maybe_unused]] const bool PROFILED = FrameProfiler::SetPhase(typeid(ProfilerWindow), FramePhase::Ui);

double Ms(double seconds) { return seconds * 1e3; }

}  // namespace

// The drawer stays registered after closing, so `drawing` keeps a later opening from adding it
// again.
void ProfilerWindow::SetOpen(bool value) {
  open = value;
  if (open && !drawing) {
    Overlay::Current().Add(this);
    drawing = true;
  }
}

void ProfilerWindow::OnOverlay(OverlayCanvas& canvas) {
  World& world = World::Current();
  const FrameProfile& frame = FrameProfiler::Last();
  // A profile with no total time is left out, so it cannot pull the mean down.
  if (frame.totalSeconds > 0) {
    frames[next] = frame;
    frameMs[next] = static_cast<float>(Ms(frame.totalSeconds));
    // After slot 179 the index returns to 0 and the oldest frame is overwritten, while `recorded`
    // stays at 180.
    next = (next + 1) % HISTORY;
    recorded = std::min(recorded + 1, HISTORY);
  }
  if (!open || !canvas.IsVisible()) return;
  // Below the developer window that opens it, at the top-left.
  canvas.PlaceNextWindow({8, 90});
  // The close button clears `open` through the pointer, which makes the next call return before
  // drawing.
  if (canvas.BeginWindow("Profiler", &open, {300, 290})) {
    FrameProfile mean;
    float worst = 0;
    for (int i = 0; i < recorded; ++i) {
      for (size_t phase = 0; phase < FrameProfile::PHASES; ++phase) mean.seconds[phase] += frames[i].seconds[phase];
      mean.totalSeconds += frames[i].totalSeconds;
      mean.allocations += frames[i].allocations;
      worst = std::max(worst, frameMs[i]);
    }
    // At least 1, so an empty history gives zeros instead of a division by zero.
    const double count = std::max(recorded, 1);
    for (double& phase : mean.seconds) phase /= count;
    mean.totalSeconds /= count;
    canvas.TextLine(fmt::format("frame {:.2f} ms, mean {:.2f}, worst {:.2f}", Ms(frame.totalSeconds),
                                Ms(mean.totalSeconds), worst));
    static constexpr std::pair<FramePhase, const char*> PHASES[] = {{FramePhase::Scripts, "scripts"},
                                                                    {FramePhase::Physics, "physics"},
                                                                    {FramePhase::Render, "render"},
                                                                    {FramePhase::Ui, "UI"}};
    for (const auto& [phase, name] : PHASES)
      canvas.TextLine(fmt::format("{:<8} {:6.2f} ms  (mean {:.2f})", name, Ms(frame.Of(phase)), Ms(mean.Of(phase))));
    canvas.TextLine(fmt::format("{:<8} {:6.2f} ms  (scene loads, freeing)", "other", Ms(frame.OtherSeconds())));
    const Renderer* renderer = world.FindSubsystem<Renderer>();
    const UiRenderer* ui = world.FindSubsystem<UiRenderer>();
    canvas.TextLine(fmt::format("draw calls: 3D {}, UI {}; {} objects", renderer ? renderer->GetStats().drawCalls : 0,
                                ui ? ui->GetStats().drawCalls : 0, world.ObjectCount()));
    if (AllocationsCounted())
      canvas.TextLine(fmt::format("allocations this frame: {} (mean {:.1f})", frame.allocations,
                                  static_cast<double>(mean.allocations) / count));
    else
      canvas.TextLine("allocations this frame: not counted in this build");
    // The scale never drops below 33.3 ms, so small variations between fast frames stay small: a
    // worst of 12 ms still gives 33.3, a worst of 50 gives 50.
    const float top = std::max(worst, 1000.0f / 30);
    // The oldest frame first, so that the newest is at the right.
    canvas.Graph("##frames", frameMs.data(), recorded, recorded == HISTORY ? next : 0, top, {280, 60});
    canvas.TextLine(fmt::format("the last {} frames, 0 to {:.0f} ms", recorded, top));
  }
  canvas.EndWindow();
}

}  // namespace Engine
