#pragma once
// Line breaking for UI text: where each line of a string starts and ends for a font and a width.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class Font;

/// One line of a laid-out string: a byte range of the text and its width in em units.
struct TextLineSpan {
  uint32_t begin = 0;
  uint32_t end = 0;
  float width = 0;
};

/// Splits `text` into lines at '\n' and, when `maxWidthEm` > 0, between words so that no line is wider
/// than that (spaces where a line breaks belong to neither line; a word wider than a whole line is split
/// between characters). `out` is cleared first and reused, so a steady caller does not allocate.
void BreakTextLines(const Font& font, std::string_view text, float maxWidthEm, std::vector<TextLineSpan>& out);

}  // namespace Engine
