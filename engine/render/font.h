#pragma once
// Font: a TrueType face baked once into a glyph atlas (Latin-1), for 3D text.

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace Engine {

/// One glyph as a quad in em units (y up from the baseline) and its place in the atlas.
struct GlyphQuad {
  glm::vec2 min, max;      ///< corners relative to the pen, em units
  glm::vec2 uvMin, uvMax;  ///< atlas coordinates
  float advance = 0;       ///< pen movement, em units
};

class Font {
 public:
  /// Bakes the font at `path`; null (logged) when the file is missing or not a font.
  static std::unique_ptr<Font> Load(const std::string& path, int pixelHeight = 64);
  /// The game's own face (assets/fonts: Lato Black, or Lato Bold for `bold` false), baked on first use and
  /// kept for the program's life; the system's DejaVu Sans when the shipped file is missing; null if neither.
  static Font* GetDefault(bool bold = true);
  /// The file GetDefault bakes: the shipped face when present, else the system fallback (which may be absent).
  static std::string DefaultPath(bool bold = true);

  /// The glyph of a Latin-1 code point; others show as '?'.
  const GlyphQuad& Glyph(uint32_t codePoint) const;
  /// Height of one line, em units.
  float GetLineHeight() const { return lineHeight; }
  /// Distance from the top of a line to its baseline, em units.
  float GetAscent() const { return ascent; }
  Texture* GetAtlas() const { return atlas.get(); }

 private:
  Font() = default;

  std::unique_ptr<Texture> atlas;
  std::vector<GlyphQuad> glyphs;  ///< code points 32..255
  float lineHeight = 1.2f, ascent = 0.9f;
};

/// Decodes the next UTF-8 code point of `text` at `at` and moves past it; bad bytes read as '?'.
uint32_t NextCodePoint(std::string_view text, size_t& at);

}  // namespace Engine
