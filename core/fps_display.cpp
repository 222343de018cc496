#include "core/fps_display.h"

#include <fmt/format.h>

#include "engine/core/time.h"

REFLECT_TYPE(FPSDisplay) {
  type.Field("displayColor", &FPSDisplay::displayColor)
      .Field("displayPosition", &FPSDisplay::displayPosition)
      .Field("deltaTime", &FPSDisplay::deltaTime);
}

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

void FPSDisplay::OnGUI(int screenWidth, int screenHeight) {
  if (!IsActiveAndEnabled()) return;
  DrawLabel(ComputeLabel(screenWidth, screenHeight));
}

// The immediate-mode overlay is not in the build yet; this is the one place that will hand it the label.
void FPSDisplay::DrawLabel(const Label& label) { (void)label; }
