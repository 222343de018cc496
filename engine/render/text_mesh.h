#pragma once
// TextMesh: a line (or lines, split at '\n') of text in the scene, in its transform's x-y plane and
// read by a camera looking along the transform's forward. Glyphs come from a baked TrueType atlas
// (the game's Lato Black by default); the text is unlit, blended, and visible from both sides.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/drawable.h"

#include "engine/core/text_anchor.h"

namespace Engine {

class Font;
class Mesh;

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Drawable {
 public:
  TextMesh();
  ~TextMesh() override;

  std::string text;
  /// The height of one em is characterSize * fontSize / 10 world units (1 with the defaults).
  int fontSize = 10;
  float characterSize = 1;
  float lineSpacing = 1;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  bool bold = true;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  /// The laid-out text in local units (rebuilt if a setting changed); null when no font is available.
  const Mesh* GetMesh();

  void Collect(RenderQueue& queue) override;

  REFLECTED(TextMesh);

 private:
  void Rebuild(const Font& font);

  std::unique_ptr<Mesh> mesh;
  std::string builtText;
  float builtEm = -1, builtSpacing = -1;
  TextAnchor builtAnchor{};
  TextAlignment builtAlignment{};
  int builtFont = -1;
  bool warnedNoFont = false;
};

}  // namespace Engine
