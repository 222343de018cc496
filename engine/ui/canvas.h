#pragma once
// Canvas: the root of a UI tree. A screen-space canvas covers the game view: its Transform sits at the
// view's centre, scaled so that its children's world positions are screen pixels; with
// scaleWithScreenSize it works in reference-resolution units, matching the screen's width, height or a
// blend of both (matchWidthOrHeight 0 = width, 1 = height), or in Expand mode by the smaller of the two
// factors, so that the whole reference rectangle fits on any screen (a narrow phone gets more height, a
// wide tablet more width, and nothing laid out for the reference is squeezed). A world-space canvas is placed in the
// scene by its own Transform and RectTransform (labels above objects); it is drawn but takes no pointer events.
//
// Draw and hit order: canvases by sortingOrder, then depth first, a parent before its children, siblings
// in order; later is on top.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas final : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool scaleWithScreenSize = true;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  ///< read in MatchWidthOrHeight mode only

  /// Screen pixels per canvas unit for a screen of `screenPixels`; 1 for world-space canvases.
  float ScaleFactorFor(glm::vec2 screenPixels) const;
  float GetScaleFactor() const { return scaleFactor; }
  bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }

  /// Lays the whole tree out for a screen of `screenPixels`; the event system calls this when something changed.
  void Layout(glm::vec2 screenPixels);
  /// Whether the screen or this canvas's own settings changed since its last Layout.
  bool NeedsLayout(glm::vec2 screenPixels) const;
  /// Appends the tree's active graphics in draw order (bottom first). Nested canvases count as part of it.
  void CollectGraphics(std::vector<Graphic*>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  REFLECTED(Canvas);

 private:
  struct LaidOutFor {
    glm::vec2 screenPixels{0.0f};
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool done = false;
  };

  float scaleFactor = 1.0f;
  LaidOutFor laidOutFor;
};

}  // namespace Engine
