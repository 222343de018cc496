/*
 * Lays text out as a mesh of glyph quads and hands those quads to the render queue. Collect asks
 * GetMesh for the layout; GetMesh compares the settings with the built* copies and calls Rebuild
 * when one differs or no mesh exists yet. Rebuild measures the lines, then places one quad per
 * visible glyph in the local x-y plane. Transform and color are applied only in Collect, so moving
 * or recoloring a label needs no new layout.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/mesh.h"

namespace Engine {

REFLECT_ENUM(TextAlignment,
             {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});

REFLECT_TYPE(TextMesh) {
  type.Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("bold", &TextMesh::bold);
}

TextMesh::TextMesh() = default;
// Defined here, where mesh.h is included: the header only forward-declares Mesh, and unique_ptr
// needs the full type to delete it.
TextMesh::~TextMesh() = default;

// The settings are public fields that can change without a setter, so changes are found by
// comparing values. The Mesh object is made once and refilled, so the pointer survives a rebuild
// but the contents do not.
const Mesh* TextMesh::GetMesh() {
  const Font* font = Font::GetDefault(bold);
  if (!font) {
    if (!warnedNoFont) Log::Warning("{}: TextMesh: no font available; text not drawn", GetGameObject()->GetName());
    warnedNoFont = true;
    return nullptr;
  }
  const float em = characterSize * static_cast<float>(fontSize) / 10.0f;
  if (!mesh || builtText != text || builtEm != em || builtSpacing != lineSpacing || builtAnchor != anchor ||
      builtAlignment != alignment || builtFont != static_cast<int>(bold)) {
    // Stored before the call because Rebuild takes its scale from builtEm.
    builtText = text;
    builtEm = em;
    builtSpacing = lineSpacing;
    builtAnchor = anchor;
    builtAlignment = alignment;
    builtFont = static_cast<int>(bold);
    Rebuild(*font);
  }
  return mesh.get();
}

void TextMesh::Rebuild(const Font& font) {
  if (!mesh) mesh = Asset::Make<Mesh>("Text");
  const float em = builtEm;
  const float lineStep = font.GetLineHeight() * lineSpacing;

  // Line widths first: alignment and anchor need the block's size.
  std::vector<float> widths(1, 0.0f);
  for (size_t at = 0; at < text.size();) {
    const uint32_t code = NextCodePoint(text, at);
    if (code == '\n')
      widths.push_back(0);
    else if (code != '\r')
      widths.back() += font.Glyph(code).advance;
  }
  const float blockWidth = *std::max_element(widths.begin(), widths.end());
  const float blockHeight = font.GetLineHeight() + lineStep * static_cast<float>(widths.size() - 1);
  // The anchor's number is read as a cell of a 3 x 3 grid: 4 gives column 1 and row 1, so a block
  // 6 wide and 2 high gets left -3 and top 1, centered on the origin.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float left = -blockWidth * 0.5f * static_cast<float>(column);
  const float top = blockHeight * 0.5f * static_cast<float>(row);
  const float alignFactor = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? 0.5f : 1;

  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  size_t line = 0;
  float penX = left + (blockWidth - widths[0]) * alignFactor;
  float baseline = top - font.GetAscent();
  for (size_t at = 0; at < text.size();) {
    const uint32_t code = NextCodePoint(text, at);
    if (code == '\r') continue;
    if (code == '\n') {
      // Breaks must be counted as in the measuring pass, or widths[line] would be another line's
      // width or lie past the end.
      ++line;
      penX = left + (blockWidth - widths[line]) * alignFactor;
      baseline -= lineStep;
      continue;
    }
    const GlyphQuad& g = font.Glyph(code);
    // A glyph without width adds no quad but still advances the pen below.
    if (g.max.x > g.min.x) {
      const auto first = static_cast<uint32_t>(positions.size());
      const glm::vec2 lo = glm::vec2(penX, baseline) + g.min, hi = glm::vec2(penX, baseline) + g.max;
      // Layout is in ems up to here; em turns it into local units. Collect relies on this corner
      // order.
      positions.insert(positions.end(), {glm::vec3(lo.x, lo.y, 0) * em, glm::vec3(hi.x, lo.y, 0) * em,
                                         glm::vec3(hi.x, hi.y, 0) * em, glm::vec3(lo.x, hi.y, 0) * em});
      uvs.insert(uvs.end(), {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}});
      normals.insert(normals.end(), 4, glm::vec3(0, 0, -1));
      // Winding as the built-in meshes: counter-clockwise around the normal (-z).
      indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    penX += g.advance;
  }
  mesh->SetVertices(std::move(positions), std::move(normals), std::move(uvs));
  mesh->SetIndices(std::move(indices));
}

void TextMesh::Collect(RenderQueue& queue) {
  const Mesh* laidOut = GetMesh();
  // Without a font GetMesh returns null, so this check also guards the dereference of the default
  // font below.
  if (!laidOut || laidOut->GetTriangleCount() == 0) return;
  // Drawn glyph by glyph from the laid-out quads (four corners each, the first the lower left and the
  // third the upper right), so that every label of the font shares one batch instead of one draw each.
  const Texture& atlas = *Font::GetDefault(bold)->GetAtlas();
  const glm::mat4 model = GetTransform()->GetLocalToWorldMatrix();
  const glm::vec4 tint = color.ToVec4();
  const auto& positions = laidOut->GetPositions();
  const auto& uvs = laidOut->GetUvs();
  for (size_t corner = 0; corner + 3 < positions.size(); corner += 4)
    queue.AddGlyph(atlas, model, glm::vec2(positions[corner]), glm::vec2(positions[corner + 2]), uvs[corner],
                   uvs[corner + 2], tint);
}

}  // namespace Engine
