#pragma once
// Text: a string drawn inside its element's rectangle with a font size, colour, one of nine alignments
// and optional word wrapping. Font size is in canvas units (reference-resolution pixels on a scaled
// screen canvas).

#include <string>

#include "engine/ui/graphic.h"

#include "engine/core/text_anchor.h"

namespace Engine {


class Text final : public Graphic {
 public:
  std::string text;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          ///< break lines at the rectangle's width (false: lines run past it)
  float lineSpacing = 1.0f;  ///< multiple of the font's line height

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  REFLECTED(Text);
};

/// Horizontal placement of a line in 0..1 (left, centre, right) and vertical placement of the block
/// (1 upper, 0.5 middle, 0 lower), for drawing and layout.
float HorizontalAlign(TextAnchor anchor);
float VerticalAlign(TextAnchor anchor);

}  // namespace Engine
