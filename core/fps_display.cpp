#include "core/fps_display.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"

REFLECT_TYPE(FPSDisplay) {
  type.Field("displayColor", &FPSDisplay::displayColor).Field("displayPosition", &FPSDisplay::displayPosition);
}

void FPSDisplay::OnEnable() { Engine::Overlay::Current().Add(this); }

void FPSDisplay::OnDisable() { Engine::Overlay::Current().Remove(this); }

void FPSDisplay::Update() { deltaTime += (Engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f; }

FPSDisplay::Label FPSDisplay::ComputeLabel(int screenWidth, int screenHeight) const {
  const int strip = screenHeight * 2 / 100;
  // Before the first frame has been measured there is no rate to show; 0 reads better than "inf".
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return Label{.text = fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps),
               .x = 0,
               .y = 0,
               .width = screenWidth,
               .height = strip,
               .fontSize = strip,
               .alignment = displayPosition,
               .color = displayColor};
}

void FPSDisplay::OnOverlay(Engine::OverlayCanvas& canvas) {
  const glm::ivec2 screen(Engine::EventSystem::Current().GetScreenSize());
  const Label label = ComputeLabel(screen.x, screen.y);
  // The label's strip is measured from the top of the screen; the overlay counts up from the bottom.
  canvas.Label({label.x, screen.y - label.y - label.height}, {label.width, label.height}, label.text, label.color,
               static_cast<float>(label.fontSize), label.alignment);
}
