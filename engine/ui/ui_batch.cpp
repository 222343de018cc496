/*
 * Turns the graphics listed by the event system into one vertex array and a list of draw commands.
 * Build walks the canvases in order; AddImage and AddText work out corners in the rectangle's
 * local space, move them to world space by the object's matrix and write them where Reserve
 * points. Reserve extends the last command while texture and space stay the same, so neighbours
 * share a draw call and the drawing order is kept.
 */
#include "engine/ui/internal/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

uint32_t Channel(float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The part of `rect` that shows a sprite of `aspect` (width / height) whole, shrunk towards the pivot
// (the origin of the rectangle's space).
Rect FitAspect(Rect rect, float aspect) {
  const glm::vec2 size = rect.Size();
  if (size.x <= 0 || size.y <= 0 || aspect <= 0) return rect;
  // The origin is the pivot, so its fraction follows from the minimum: -50 with a size of 200
  // gives 0.25.
  const glm::vec2 pivot = -rect.min / size;
  glm::vec2 fitted = size;
  if (size.x / size.y > aspect)
    fitted.x = size.y * aspect;
  else
    fitted.y = size.x / aspect;
  // Shares the freed space out by the pivot, which stays in place: 200 x 100 at aspect 1 with a
  // centred pivot moves min.x from -100 to -50.
  rect.min += (size - fitted) * pivot;
  rect.max = rect.min + fitted;
  return rect;
}

}  // namespace

uint32_t UiBatch::PackColor(const Color& color) {
  // Red sits in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
  // a, the order the vertex attribute reads.
  return Channel(color.r) | (Channel(color.g) << 8) | (Channel(color.b) << 16) | (Channel(color.a) << 24);
}

void UiBatch::Clear() {
  vertices.clear();
  commands.clear();
}

void UiBatch::Build(const EventSystem& events) {
  Clear();
  const auto& canvases = events.CanvasesInOrder();
  // World-space canvases go first, so that screen-space ones are drawn over them.
  for (const bool worldSpace : {true, false})
    for (const EventSystem::CanvasGraphics& entry : canvases)
      if (entry.canvas->IsScreenSpace() != worldSpace) AddCanvas(events, entry.begin, entry.end, worldSpace);
}

void UiBatch::AddCanvas(const EventSystem& events, size_t begin, size_t end, bool worldSpace) {
  const auto& graphics = events.Graphics();
  const Font* font = nullptr;
  for (size_t i = begin; i < end; ++i) {
    const Graphic* graphic = graphics[i].Get();
    // Listed at the last layout; anything switched off since then is not drawn.
    if (!graphic || !graphic->IsActiveAndEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(graphic)) {
      AddImage(*image, worldSpace);
    } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
      // Looked up at the first text only; a canvas of images asks for no font.
      if (!font) font = Font::GetDefault();
      if (font) {
        AddText(*text, *font, worldSpace);
      } else if (!warnedNoFont) {
        warnedNoFont = true;
        Log::Warning("{}: Text: no font available; UI text is not drawn", text->GetGameObject()->GetName());
      }
    }
  }
}

// The returned pointer holds only until the next call, since the resize may move the array.
// Callers must fill exactly `count` vertices.
UiVertex* UiBatch::Reserve(const Texture* texture, bool worldSpace, uint32_t count) {
  const auto first = static_cast<uint32_t>(vertices.size());
  if (commands.empty() || commands.back().texture != texture || commands.back().worldSpace != worldSpace)
    commands.push_back({texture, worldSpace, first, 0});
  commands.back().vertexCount += count;
  vertices.resize(first + count);
  return &vertices[first];
}

void UiBatch::AddImage(const Image& image, bool worldSpace) {
  const RectTransform* rectTransform = image.GetRectTransform();
  const Color color = image.GetDrawColor();
  if (!rectTransform || color.a <= 0) return;
  const FillShape shape = image.ComputeFillShape();
  if (shape.count < 3) return;
  const Texture* sprite = image.sprite.Get();
  Rect rect = rectTransform->GetRect();
  if (sprite && image.preserveAspect)
    rect = FitAspect(rect, static_cast<float>(sprite->GetWidth()) / static_cast<float>(sprite->GetHeight()));

  const glm::mat4& toWorld = image.GetTransform()->GetLocalToWorldMatrix();
  const uint32_t packed = PackColor(color);
  const glm::vec2 size = rect.Size();
  // The unit point serves as both the position within the rectangle and the texture coordinate, so
  // a partly filled image shows the matching part of its sprite unsqueezed.
  const auto corner = [&](glm::vec2 unit) {
    const glm::vec2 local = rect.min + unit * size;
    return UiVertex{glm::vec3(toWorld * glm::vec4(local, 0, 1)), unit, packed};
  };
  // A fan of n points makes n - 2 triangles around point 0: 5 points give 3 triangles, 9 vertices.
  const auto triangles = static_cast<uint32_t>(shape.fan ? shape.count - 2 : 2);
  UiVertex* out = Reserve(sprite ? sprite : Texture::White(), worldSpace, triangles * 3);
  if (shape.fan) {
    for (int i = 1; i + 1 < shape.count; ++i) {
      *out++ = corner(shape.points[0]);
      *out++ = corner(shape.points[static_cast<size_t>(i)]);
      *out++ = corner(shape.points[static_cast<size_t>(i) + 1]);
    }
  } else {
    const auto& p = shape.points;
    for (const int i : {0, 1, 2, 0, 2, 3}) *out++ = corner(p[static_cast<size_t>(i)]);
  }
}

void UiBatch::AddText(const Text& text, const Font& font, bool worldSpace) {
  const RectTransform* rectTransform = text.GetRectTransform();
  const Color color = text.GetDrawColor();
  const float em = text.fontSize;
  if (!rectTransform || text.text.empty() || em <= 0 || color.a <= 0) return;
  const Rect rect = rectTransform->GetRect();
  const glm::vec2 size = rect.Size();
  // Lines are measured in ems: a width of 360 at font size 36 allows 10. Zero turns wrapping off.
  BreakTextLines(font, text.text, text.wrap ? size.x / em : 0.0f, lines);

  const float lineStep = font.GetLineHeight() * text.lineSpacing * em;
  // Spacing affects only the steps between lines: height 1.2, size 10, spacing 2 and three lines
  // give 12 + 2 * 24 = 60. There is at least one line, so the subtraction cannot wrap around.
  const float blockHeight = font.GetLineHeight() * em + lineStep * static_cast<float>(lines.size() - 1);
  const float alignX = HorizontalAlign(text.alignment);
  // With y pointing up, upper alignment yields the rectangle's top edge, and lower puts the
  // block's bottom on rect.min.y.
  const float top = rect.min.y + blockHeight + (size.y - blockHeight) * VerticalAlign(text.alignment);
  const glm::mat4& toWorld = text.GetTransform()->GetLocalToWorldMatrix();
  const uint32_t packed = PackColor(color);
  const Texture* atlas = font.GetAtlas();
  const auto vertex = [&](glm::vec2 local, glm::vec2 uv) {
    return UiVertex{glm::vec3(toWorld * glm::vec4(local, 0, 1)), uv, packed};
  };

  float baseline = top - font.GetAscent() * em;
  for (const TextLineSpan& line : lines) {
    float penX = rect.min.x + (size.x - line.width * em) * alignX;
    for (size_t at = line.begin; at < line.end;) {
      const uint32_t code = NextCodePoint(text.text, at);
      // Skipped as in BreakTextLines, which counted no width for it.
      if (code == '\r') continue;
      const GlyphQuad& glyph = font.Glyph(code);
      // A glyph without area, such as a space, only moves the pen.
      if (glyph.max.x > glyph.min.x) {
        const glm::vec2 lo = glm::vec2(penX, baseline) + glyph.min * em;
        const glm::vec2 hi = glm::vec2(penX, baseline) + glyph.max * em;
        const UiVertex corners[4] = {vertex(lo, glyph.uvMin), vertex({lo.x, hi.y}, {glyph.uvMin.x, glyph.uvMax.y}),
                                     vertex(hi, glyph.uvMax), vertex({hi.x, lo.y}, {glyph.uvMax.x, glyph.uvMin.y})};
        UiVertex* out = Reserve(atlas, worldSpace, 6);
        for (const int i : {0, 1, 2, 0, 2, 3}) *out++ = corners[i];
      }
      penX += glyph.advance * em;
    }
    baseline -= lineStep;
  }
}

}  // namespace Engine
