/*
 * Registers the text component's fields for reflection and turns an anchor into placement
 * fractions.
 */
#include "engine/ui/text.h"

namespace Engine {

REFLECT_TYPE(Text) {
  type.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Method("SetText", &Text::SetText);
}

// Both functions need anchors numbered row by row from the upper left: 5 gives column 2, so 1.0,
// and row 1, so 0.5.
float HorizontalAlign(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
float VerticalAlign(TextAnchor anchor) { return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace Engine
