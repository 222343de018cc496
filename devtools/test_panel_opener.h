#pragma once
// TestPanelOpener: in the developer configuration, a small on-screen window over the gameplay with a
// "Test panel" button that opens the test panel above every screen (and closes it again), pointed at the
// gameplay camera, a "Console" button for the debug console and a "Profiler" button for the profiler
// window. All answer a tap as well as a click, so they work on a phone without a keyboard. Players see
// none of them.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/overlay.h"

class TestPanelOpener : public Engine::Component, public Engine::OverlayDrawer {
 public:
  /// The panel's template (a canvas carrying a GameTestPanel).
  Engine::Ref<Engine::GameObject> panelTemplate;
  /// The virtual camera, by its transition id, whose offsets the panel tunes.
  std::string gameCameraId = "default";

  void OnEnable() override;
  void OnDisable() override;
  void OnOverlay(Engine::OverlayCanvas& canvas) override;

  /// Opens the panel, or closes the open one.
  void TogglePanel();
  bool IsPanelOpen() const { return static_cast<bool>(panel); }

  REFLECTED(TestPanelOpener);

 private:
  Engine::Ref<Engine::GameObject> panel;
  bool drawing = false;
};
