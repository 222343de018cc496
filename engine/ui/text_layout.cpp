#include "engine/ui/internal/text_layout.h"

#include "engine/render/font.h"

namespace Engine {

void BreakTextLines(const Font& font, std::string_view text, float maxWidthEm, std::vector<TextLineSpan>& out) {
  out.clear();
  const bool wrap = maxWidthEm > 0;
  uint32_t lineStart = 0;
  float width = 0;
  // The last chance to break the line: the run of spaces before the current word, the width before
  // that run, and where the word after it starts with the width up to there.
  bool canBreak = false;
  bool inSpaces = false;
  uint32_t breakEnd = 0, breakNext = 0;
  float breakWidth = 0, nextWidth = 0;
  size_t at = 0;
  while (at < text.size()) {
    const auto charStart = static_cast<uint32_t>(at);
    const uint32_t code = NextCodePoint(text, at);
    if (code == '\n') {
      out.push_back({lineStart, charStart, width});
      lineStart = static_cast<uint32_t>(at);
      width = 0;
      canBreak = inSpaces = false;
      continue;
    }
    if (code == '\r') continue;
    const float advance = font.Glyph(code).advance;
    if (code == ' ') {
      if (!inSpaces) {
        breakEnd = charStart;
        breakWidth = width;
        // Spaces that open a line are no place to break it: that would only add an empty line.
        canBreak = charStart > lineStart;
        inSpaces = true;
      }
      width += advance;
      breakNext = static_cast<uint32_t>(at);
      nextWidth = width;
      continue;
    }
    inSpaces = false;
    if (wrap && charStart > lineStart && width + advance > maxWidthEm) {
      if (canBreak) {
        out.push_back({lineStart, breakEnd, breakWidth});
        lineStart = breakNext;
        width -= nextWidth;
        canBreak = false;
      }
      if (charStart > lineStart && width + advance > maxWidthEm) {
        out.push_back({lineStart, charStart, width});
        lineStart = charStart;
        width = 0;
      }
    }
    width += advance;
  }
  out.push_back({lineStart, static_cast<uint32_t>(text.size()), width});
}

}  // namespace Engine
