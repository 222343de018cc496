#pragma once
// Image: a coloured or sprite-textured rectangle, drawn whole (Simple) or in part (Filled: horizontal,
// vertical or radial 360 by a fill amount from an origin). The whole rectangle stays a raycast target
// whatever the fill.

#include <array>
#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// The visible part of an image as a fan around points[0] (radial) or a quad (linear), in the rectangle's
/// unit space: (0, 0) bottom-left, (1, 1) top-right. Sprite texture coordinates are the same numbers.
struct FillShape {
  std::array<glm::vec2, 8> points{};
  int count = 0;     ///< 0: nothing visible
  bool fan = false;  ///< true: triangles (points[0], points[i], points[i + 1]); false: one quad of 4 points
};

class Image final : public Graphic {
 public:
  Ref<Texture> sprite;                 ///< null draws the plain colour
  ImageType type = ImageType::Simple;  ///< "imageType" in content, where "type" names the component
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< radial only
  bool preserveAspect = false;

  float GetFillAmount() const { return fillAmount; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  /// What to draw of the rectangle; the whole rectangle for a Simple image.
  FillShape ComputeFillShape() const;

  REFLECTED(Image);

 private:
  float fillAmount = 1.0f;
};

}  // namespace Engine
