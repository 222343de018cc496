#pragma once
// SpriteRenderer: a textured, tinted quad of `size` world units. By default it lies in its transform's
// x-y plane and is seen by a camera looking along the transform's forward; `faceCamera` turns it to the
// camera every frame instead. Sprites are blended and unlit, and visible from both sides.

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/drawable.h"
#include "engine/render/texture.h"

namespace Engine {

class SpriteRenderer final : public Drawable {
 public:
  Ref<Texture> sprite;  ///< null: a plain tinted quad
  Color color = Color::White();
  glm::vec2 size{1.0f};
  bool faceCamera = false;

  Color GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }

  void Collect(RenderQueue& queue) override;

  REFLECTED(SpriteRenderer);
};

}  // namespace Engine
