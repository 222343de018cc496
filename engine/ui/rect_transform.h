#pragma once
// RectTransform: the UI layout of an element, beside its Transform. The rectangle comes from the parent's
// rectangle, the anchors (fractions of the parent, min and max corners) and sizeDelta (what the rectangle
// adds to the anchored span); the pivot is the point of the rectangle that sits at the Transform's position.
// On a screen-space canvas a Transform's world position is in screen pixels, origin bottom-left, y up.
//
// The Transform stays the truth for where the element is, so that tweens of positions keep working: the
// layout only moves an element by as much as its anchor reference moved (the parent was resized).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace Engine {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

class RectTransform final : public Component {
 public:
  // The canvases lay out again only after one of these changed (or the tree did), not every frame.
  glm::vec2 GetAnchorMin() const { return anchorMin; }
  void SetAnchorMin(glm::vec2 value);
  glm::vec2 GetAnchorMax() const { return anchorMax; }
  void SetAnchorMax(glm::vec2 value);
  glm::vec2 GetPivot() const { return pivot; }
  void SetPivot(glm::vec2 value);
  glm::vec2 GetSizeDelta() const { return sizeDelta; }
  void SetSizeDelta(glm::vec2 value);

  /// Pivot position relative to the anchor reference point, in the parent's units.
  glm::vec2 GetAnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  /// The rectangle in this element's own local units, around the pivot (the pivot is the origin).
  Rect GetRect() const;
  glm::vec2 GetSize() const { return GetRect().Size(); }
  /// Corners in world space (screen pixels on a screen-space canvas): bottom-left, top-left, top-right,
  /// bottom-right.
  void GetWorldCorners(glm::vec3 (&corners)[4]) const;
  /// The middle of the rectangle in world space (screen pixels on a screen-space canvas).
  glm::vec3 GetWorldCenter() const;
  /// Whether a world-space point (z ignored) lies inside the rectangle; handles scale and z rotation.
  bool ContainsWorldPoint(glm::vec2 point) const;
  /// A world point in this element's local units (its rectangle's space).
  glm::vec2 WorldToLocal(glm::vec2 point) const;
  /// True once a canvas has laid this element out.
  bool IsLaidOut() const { return laidOut; }

  /// Places the element inside a parent rectangle given in the parent's local units; the canvas calls this.
  void ApplyLayout(const Rect& newParentRect);

  /// Made under a laid-out parent, the element is placed at once, so positions read in Awake are right.
  void Awake() override;
  void OnTransformParentChanged() override;

  REFLECTED(RectTransform);

 private:
  glm::vec2 AnchorReference(const Rect& within) const;
  /// Sets `field`, and has the canvases lay out again when that changed it.
  void SetLayoutValue(glm::vec2& field, glm::vec2 value);

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};
  Rect parentRect;
  glm::vec2 anchorReference{0.0f};
  bool laidOut = false;
};

}  // namespace Engine
