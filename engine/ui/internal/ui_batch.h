#pragma once
// UiBatch: the vertices of every visible UI graphic in one array, and the few draw commands that cover
// it. World-space canvases come first (they sit in the scene), then screen-space canvases, which lie
// over everything; each group in the event system's canvas order, each canvas in its draw order, so
// that drawing the commands in order puts later graphics on top. Consecutive graphics that sample the
// same texture in the same space share one command.
//
// Positions are world positions: screen pixels (origin bottom-left, y up) for screen-space canvases,
// scene units for world-space ones. The arrays are reused from frame to frame.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/internal/text_layout.h"

namespace Engine {

class EventSystem;
class Font;
class Graphic;
class Image;
class Text;
class Texture;

struct UiVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t color;  ///< RGBA, 8 bits each, red in the lowest byte
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  ///< never null: plain colour samples the white texture
  bool worldSpace = false;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  ///< triangles, three vertices each
};

class UiBatch {
 public:
  /// Rebuilds from the canvases and graphics the event system's last layout listed.
  void Build(const EventSystem& events);
  void Clear();

  const std::vector<UiVertex>& GetVertices() const { return vertices; }
  const std::vector<UiDrawCommand>& GetCommands() const { return commands; }

  /// A colour as a vertex colour, each channel clamped to 0..1.
  static uint32_t PackColor(const Color& color);

 private:
  void AddCanvas(const EventSystem& events, size_t begin, size_t end, bool worldSpace);
  void AddImage(const Image& image, bool worldSpace);
  void AddText(const Text& text, const Font& font, bool worldSpace);
  /// Makes room for `count` vertices drawn with `texture` and returns where they start.
  UiVertex* Reserve(const Texture* texture, bool worldSpace, uint32_t count);

  std::vector<UiVertex> vertices;
  std::vector<UiDrawCommand> commands;
  std::vector<TextLineSpan> lines;
  bool warnedNoFont = false;
};

}  // namespace Engine
