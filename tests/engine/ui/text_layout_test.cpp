/*
 * Breaks short strings into lines with the default font and compares the resulting text and widths
 * with what is expected. The allowed width of a case is given as a sample string and measured here
 * by summing glyph advances, so the expectations do not depend on the font's actual metrics. Spans
 * are offsets into the source text, which must stay alive and unchanged while they are read. Both
 * tests skip when the font is missing.
 */
#include "engine/ui/internal/text_layout.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/render/font.h"

namespace Engine {
namespace {

// Has no loop increment because NextCodePoint moves `at` past the code point it reads, which may
// be several bytes long.
float Width(const Font& font, std::string_view text) {
  float width = 0;
  for (size_t at = 0; at < text.size();) width += font.Glyph(NextCodePoint(text, at)).advance;
  return width;
}

struct BreakCase {
  const char* name;
  std::string text;
  std::string widthOf;  ///< the line width allowed is this string's width (empty: no wrapping)
  std::vector<std::string> lines;
};

TEST(TextLayoutTest, BreaksAtNewlinesAndBetweenWordsToFitTheWidth) {
  const Font* font = Font::GetDefault();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const BreakCase cases[] = {
      {"no wrapping keeps one line", "hello wide world", "", {"hello wide world"}},
      {"newlines always split", "ab\ncd\n", "", {"ab", "cd", ""}},
      {"a word that does not fit goes down", "one two three", "one two", {"one two", "three"}},
      {"the spaces at a break belong to no line", "one    two", "one two", {"one", "two"}},
      {"a word wider than the line is split between characters", "abcdefgh", "abcd", {"abcd", "efgh"}},
      {"spaces opening the text are no place to break", "  abcdef", "  abc", {"  abc", "def"}},
      {"each paragraph wraps on its own", "aaa bbb\nccc ddd", "aaa bbb", {"aaa bbb", "ccc ddd"}},
      {"a short word then a long one", "a bbbbbbbb", "bbbb", {"a", "bbbb", "bbbb"}},
  };
  // Shared by all the cases, so a span left over from an earlier case would show up as an extra
  // line.
  std::vector<TextLineSpan> spans;
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A hair over the width of the sample, so that the sample itself just fits.
    const float maxWidth = c.widthOf.empty() ? 0.0f : Width(*font, c.widthOf) + 1e-3f;
    // A maxWidth of 0 turns wrapping off, and newlines still split the text.
    BreakTextLines(*font, c.text, maxWidth, spans);
    std::vector<std::string> lines;
    for (const TextLineSpan& span : spans) {
      // `end` is one past the last byte: "one two three" broken after "two" gives 0..7 and 8..13,
      // and the space at 7 is in neither.
      lines.push_back(c.text.substr(span.begin, span.end - span.begin));
      EXPECT_NEAR(span.width, Width(*font, lines.back()), 1e-4f) << lines.back();
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(TextLayoutTest, ReusesTheLineListWithoutKeepingOldLines) {
  const Font* font = Font::GetDefault();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::vector<TextLineSpan> spans;
  BreakTextLines(*font, "a\nb\nc", 0, spans);
  ASSERT_EQ(spans.size(), 3u);
  BreakTextLines(*font, "", 0, spans);
  ASSERT_EQ(spans.size(), 1u);
  // Empty text still has one line, of no length and no width.
  EXPECT_EQ(spans[0].end, 0u);
  EXPECT_EQ(spans[0].width, 0.0f);
}

}  // namespace
}  // namespace Engine
