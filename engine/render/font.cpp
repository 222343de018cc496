/*
 * Turns a TrueType file into one atlas texture and a table of glyph quads measured in em units, so
 * text can be laid out at any size. Load does the baking, GetDefault keeps one result per weight,
 * and Glyph looks quads up by code point. NextCodePoint supplies those code points from UTF-8
 * text.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/content.h"
#include "engine/core/log.h"

namespace Engine {

namespace {
constexpr int FIRST = 32;
// Code points 32 to 255: FIRST + COUNT is 256, one past the last glyph.
constexpr int COUNT = 224;
constexpr int ATLAS_SIZE = 1024;
}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path, int pixelHeight) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // A file that could not be opened yields an empty vector, so the emptiness test has to come
  // before the font library reads the bytes.
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    Log::Warning("{}: font could not be read", path);
    return nullptr;
  }
  std::vector<unsigned char> coverage(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE);
  std::vector<stbtt_bakedchar> baked(COUNT);
  const int rows = stbtt_BakeFontBitmap(data.data(), 0, static_cast<float>(pixelHeight), coverage.data(), ATLAS_SIZE,
                                        ATLAS_SIZE, FIRST, COUNT, baked.data());
  // Only a warning: the font is still built with the glyphs that did fit.
  if (rows <= 0) Log::Warning("{}: not every glyph fits the atlas at {} px", path, pixelHeight);

  std::unique_ptr<Font> font(new Font());
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const auto em = static_cast<float>(pixelHeight);
  font->ascent = static_cast<float>(ascent) * scale / em;
  // Descent is negative below the baseline, hence the subtraction. Ascent 800, descent -200 and
  // gap 0 give a line height of 1 and an ascent of 0.8.
  font->lineHeight = static_cast<float>(ascent - descent + gap) * scale / em;

  // White glyphs whose alpha is the coverage, rows flipped because GL textures start at the bottom.
  std::vector<uint8_t> rgba(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE * 4);
  for (int y = 0; y < ATLAS_SIZE; ++y)
    for (int x = 0; x < ATLAS_SIZE; ++x) {
      const size_t to = (static_cast<size_t>(ATLAS_SIZE - 1 - y) * ATLAS_SIZE + static_cast<size_t>(x)) * 4;
      rgba[to] = rgba[to + 1] = rgba[to + 2] = 255;
      rgba[to + 3] = coverage[static_cast<size_t>(y) * ATLAS_SIZE + static_cast<size_t>(x)];
    }
  font->atlas = Texture::FromPixels(ATLAS_SIZE, ATLAS_SIZE, std::move(rgba), path);
  font->atlas->repeat = false;

  font->glyphs.resize(COUNT);
  for (int i = 0; i < COUNT; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
    GlyphQuad& g = font->glyphs[static_cast<size_t>(i)];
    // Baked offsets run downwards from the baseline, so signs flip. At 64 px, a yoff of -40 and a
    // height of 50 put the top at 0.625 and the bottom at about -0.156.
    g.min = {b.xoff / em, -(b.yoff + static_cast<float>(b.y1 - b.y0)) / em};
    g.max = {(b.xoff + static_cast<float>(b.x1 - b.x0)) / em, -b.yoff / em};
    const float s = 1.0f / ATLAS_SIZE;
    // V is mirrored to match the flipped rows, so the lower edge y1 becomes the minimum.
    g.uvMin = {static_cast<float>(b.x0) * s, 1 - static_cast<float>(b.y1) * s};
    g.uvMax = {static_cast<float>(b.x1) * s, 1 - static_cast<float>(b.y0) * s};
    g.advance = b.xadvance / em;
  }
  return font;
}

Font* Font::GetDefault(bool bold) {
  static std::unique_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  const int slot = bold ? 1 : 0;
  if (!tried[slot]) {
    // Set before loading, so a failed load is not repeated, or logged again, on every call.
    tried[slot] = true;
    fonts[slot] = Load(DefaultPath(bold));
  }
  return fonts[slot].get();
}

std::string Font::DefaultPath(bool bold) {
  const std::filesystem::path shipped =
      std::filesystem::path(Content::DefaultAssetsDir()) / "fonts" / (bold ? "Lato-Black.ttf" : "Lato-Bold.ttf");
  // With an error code the check reports failure as false instead of throwing, which leads to the
  // fallback.
  std::error_code error;
  if (std::filesystem::is_regular_file(shipped, error)) return shipped.string();
  Log::Warning("{}: the game's font is missing; using the system's DejaVu Sans", shipped.string());
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const GlyphQuad& Font::Glyph(uint32_t codePoint) const {
  if (codePoint < FIRST || codePoint >= FIRST + COUNT) codePoint = '?';
  return glyphs[codePoint - FIRST];
}

// The caller must ensure that at is below text.size(). Each call consumes at least one byte, so a
// loop over the text ends. Bytes C3 A9 give 3, then 3 * 64 + 41 = 233.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  uint32_t code = first & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so the next call starts with it.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return '?';
    code = (code << 6) | (byte(at++) & 0x3F);
  }
  return code;
}

}  // namespace Engine
