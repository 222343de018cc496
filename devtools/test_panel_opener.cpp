/*
 * Draws a small developer window when the config marks a developer build, with buttons for the
 * test panel, the console and the profiler. The overlay calls OnOverlay() between OnEnable() and
 * OnDisable(), and TogglePanel() creates or destroys the panel.
 */
#include "devtools/test_panel_opener.h"

#include "camera/cam_transition_handler.h"
#include "core/corvale_config.h"
#include "devtools/game_test_panel.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/debug_console.h"
#include "engine/ui/profiler_window.h"

REFLECT_TYPE(TestPanelOpener) {
  type.Field("panelTemplate", &TestPanelOpener::panelTemplate)
      .Field("gameCameraId", &TestPanelOpener::gameCameraId)
      .Method("TogglePanel", &TestPanelOpener::TogglePanel);
}

// A missing config counts as no developer build, and nothing is drawn.
void TestPanelOpener::OnEnable() {
  const auto* config = Engine::Resources::Load<CorvaleConfig>(CorvaleConfig::RESOURCE_NAME);
  drawing = config && config->developerBuild;
  if (drawing) Engine::Overlay::Current().Add(this);
}

// `drawing` remembers whether OnEnable() added this object, so only a real registration is
// removed.
void TestPanelOpener::OnDisable() {
  if (drawing) Engine::Overlay::Current().Remove(this);
  drawing = false;
}

void TestPanelOpener::OnOverlay(Engine::OverlayCanvas& canvas) {
  if (canvas.BeginWindow("Developer", nullptr, {220, 70})) {
    if (canvas.Button(IsPanelOpen() ? "Close panel" : "Test panel")) TogglePanel();
    canvas.SameLine();
    if (canvas.Button("Console"))
      if (auto* console = Engine::World::Current().FindSubsystem<Engine::DebugConsole>())
        console->SetOpen(!console->IsOpen());
    canvas.SameLine();
    if (canvas.Button("Profiler")) {
      auto& profiler = Engine::World::Current().GetSubsystem<Engine::ProfilerWindow>();
      profiler.SetOpen(!profiler.IsOpen());
    }
  }
  // Outside the if, so it runs even when BeginWindow() returns false.
  canvas.EndWindow();
}

void TestPanelOpener::TogglePanel() {
  if (panel) {
    Engine::Destroy(panel.Get());
    // Cleared at once, so the next call opens a fresh panel.
    panel = nullptr;
    return;
  }
  if (!panelTemplate) {
    Engine::Log::Warning("{}: TestPanelOpener has no panelTemplate", GetGameObject()->GetName());
    return;
  }
  // The camera goes in before the panel wakes: it reads the camera's offsets when it is enabled.
  Engine::GameObject* opened = Engine::World::Current().InstantiateDormant(*panelTemplate);
  auto* handler = Engine::FindObjectOfType<CorvalePackages::CameraTransition::CamTransitionHandler>();
  // Null without a handler; the panel is opened all the same.
  Engine::VirtualCamera* camera = handler ? handler->GetVirtualCameraById(gameCameraId) : nullptr;
  if (auto* testPanel = opened->GetComponentInChildren<GameTestPanel>(true)) testPanel->gameVirtualCam = camera;
  opened->Wake();
  panel = opened;
}
