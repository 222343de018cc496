#pragma once
// FPSDisplay: the frame-time label of the developer overlay, on the game manager's object.

#include <string>

#include "core/text_anchor.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/overlay.h"

class FPSDisplay : public Engine::Component, public Engine::OverlayDrawer {
 public:
  /// What the overlay draws: a strip across the top of the screen, in pixels.
  struct Label {
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Engine::Color color;
  };

  Engine::Color displayColor;
  TextAnchor displayPosition = TextAnchor::UpperLeft;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// The label for a screen of this many pixels.
  Label ComputeLabel(int screenWidth, int screenHeight) const;
  /// Called while the overlay is drawn (only while enabled): draws the label over the game view.
  void OnOverlay(Engine::OverlayCanvas& canvas) override;

  REFLECTED(FPSDisplay);

 private:
  /// Smoothed unscaled frame time, seconds.
  float deltaTime = 0;
};
