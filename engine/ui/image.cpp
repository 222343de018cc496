/*
 * Turns an image's fill settings into the outline to draw. ComputeFillShape picks the case: whole
 * and empty images are settled first, linear fills become a quad cut along one axis, and radial
 * fills become a fan walked around the rectangle's edge. The helpers work in a square from -1 to 1
 * and map to unit space at the end.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

REFLECT_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
REFLECT_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                          {"Vertical", FillMethod::Vertical},
                          {"Radial360", FillMethod::Radial360}});

REFLECT_TYPE(Image) {
  type.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      // "type" names the component in content, so the image's own type goes by another name there.
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

namespace {

FillShape Quad(glm::vec2 min, glm::vec2 max) {
  FillShape shape;
  shape.points[0] = min;
  shape.points[1] = {min.x, max.y};
  shape.points[2] = max;
  shape.points[3] = {max.x, min.y};
  shape.count = 4;
  return shape;
}

// A direction from the centre to the edge of the unit square [-1, 1]^2.
glm::vec2 ToSquareEdge(glm::vec2 direction) {
  // Dividing by the larger component stretches the direction to the edge: (0.71, 0.71) becomes (1,
  // 1). The direction must not be zero.
  return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

glm::vec2 Rotate(glm::vec2 v, float radians, bool clockwise) {
  const float a = clockwise ? -radians : radians;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A quarter fill clockwise from the bottom ends at 90 degrees, so it passes one corner and gives
// (0.5, 0.5), (0.5, 0), (0, 0), (0, 0.5). The most it can produce is seven points, within the
// array's eight.
FillShape Radial(float amount, int origin, bool clockwise) {
  static constexpr glm::vec2 STARTS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  constexpr float QUARTER = 1.57079632679f;
  const glm::vec2 start = STARTS[std::clamp(origin, 0, 3)];
  const float end = amount * 4.0f * QUARTER;
  const auto toUnit = [](glm::vec2 p) { return p * 0.5f + glm::vec2(0.5f); };

  FillShape shape;
  shape.fan = true;
  shape.points[shape.count++] = {0.5f, 0.5f};
  shape.points[shape.count++] = toUnit(start);
  // Corners lie at 45, 135, 225 and 315 degrees from any edge midpoint.
  for (int corner = 0; corner < 4; ++corner) {
    const float angle = (corner + 0.5f) * QUARTER;
    // A corner exactly at the end is left to the closing point below, which would otherwise repeat
    // it.
    if (angle >= end) break;
    shape.points[shape.count++] = toUnit(ToSquareEdge(Rotate(start, angle, clockwise)));
  }
  shape.points[shape.count++] = toUnit(ToSquareEdge(Rotate(start, end, clockwise)));
  return shape;
}

}  // namespace

FillShape Image::ComputeFillShape() const {
  // These two tests also catch a fillAmount outside 0..1 that did not come through SetFillAmount.
  if (type == ImageType::Simple || fillAmount >= 1.0f) return Quad({0, 0}, {1, 1});
  if (fillAmount <= 0.0f) return {};
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return fillOrigin == 1 ? Quad({1 - fillAmount, 0}, {1, 1}) : Quad({0, 0}, {fillAmount, 1});
    case FillMethod::Vertical:
      return fillOrigin == 1 ? Quad({0, 1 - fillAmount}, {1, 1}) : Quad({0, 0}, {1, fillAmount});
    case FillMethod::Radial360:
      return Radial(fillAmount, fillOrigin, fillClockwise);
  }
  return {};
}

}  // namespace Engine
