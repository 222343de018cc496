#include "engine/ui/overlay.h"

#include <algorithm>
#include <exception>

#include "engine/core/frame_profile.h"
#include "engine/core/log.h"

namespace Engine {

namespace {
[[maybe_unused]] const bool PROFILED = FrameProfiler::SetPhase(typeid(Overlay), FramePhase::Ui);
}  // namespace

Overlay::Overlay() { drawers.reserve(16); }

Overlay& Overlay::Current() { return World::Current().GetSubsystem<Overlay>(); }

void Overlay::Add(OverlayDrawer* drawer) {
  if (std::find(drawers.begin(), drawers.end(), drawer) == drawers.end()) drawers.push_back(drawer);
}

void Overlay::Remove(OverlayDrawer* drawer) {
  auto it = std::find(drawers.begin(), drawers.end(), drawer);
  if (it == drawers.end()) return;
  if (drawing) {
    *it = nullptr;  // the loop below is walking the list; compact after it
    holes = true;
  } else {
    drawers.erase(it);
  }
}

void Overlay::Render() {
  OverlayCanvas& canvas = backend ? backend->BeginFrame() : headless;
  drawing = true;
  for (size_t i = 0; i < drawers.size(); ++i) {
    OverlayDrawer* drawer = drawers[i];
    if (!drawer) continue;
    // One broken drawer must not take the others (or the end of the overlay's frame) with it.
    try {
      drawer->OnOverlay(canvas);
    } catch (const std::exception& e) {
      Log::Error("overlay: a drawer failed: {}", e.what());
    }
  }
  drawing = false;
  if (holes) {
    std::erase(drawers, nullptr);
    holes = false;
  }
  if (backend) backend->EndFrame();
}

}  // namespace Engine
