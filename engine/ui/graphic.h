#pragma once
// Graphic: the drawable part of a UI element (Image, Text), with its colour and whether pointer events
// can hit it. A graphic with alpha 0 is invisible but still a raycast target, the usual way to make a
// full-screen touch area.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }
  /// A multiplier applied when drawing, owned by a control such as Button (pressed and disabled tints);
  /// kept apart from `color` so that colour tweens and tints do not overwrite each other.
  Color GetTint() const { return tint; }
  void SetTint(Color value) { tint = value; }
  /// The colour to draw: `color` times the tint.
  Color GetDrawColor() const;

  /// Null when the object has no RectTransform (the graphic is then neither drawn nor hit).
  RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
  /// Whether a pointer at `screenPoint` hits this graphic now.
  bool Raycast(glm::vec2 screenPoint) const;

  // What the canvases draw and hit changes.
  void OnEnable() final;
  void OnDisable() final;

  REFLECTED(Graphic);

 protected:
  Graphic() = default;

 private:
  Color tint = Color::White();
};

}  // namespace Engine
