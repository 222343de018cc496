/*
 * Checks where UI elements end up: the canvas scale for different screens, anchored and stretched
 * rectangles, and the refresh after each kind of change. It also covers the shapes of partly
 * filled images and the text alignment factors. The layout tests change something, run a frame and
 * then read sizes and positions. Rectangle sizes are in canvas units while transform positions are
 * in screen pixels, so the scale factor links the two.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::Testing {
namespace {

// One screen size with its scaler settings and the scale the canvas should get.
struct ScreenCase {
  const char* name;
  glm::vec2 screen;
  float match;
  float expectedScale;
  ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
};

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, ScalerMatchesWidthHeightOrABlend) {
  // The reference is 1080 x 1920. A screen of 1080 x 2400 gives 1 by width and 1.25 by height. For
  // 2160 x 960 the factors are 2 and 0.5; their logarithms cancel, so the blend is 1, where a
  // plain average would give 1.25.
  const ScreenCase cases[] = {
      {"reference screen", {1080, 1920}, 0, 1},
      {"half size, width", {540, 960}, 0, 0.5f},
      {"tall phone, width", {1080, 2400}, 0, 1},
      {"tall phone, height", {1080, 2400}, 1, 1.25f},
      {"wide and short, halfway in log space", {2160, 960}, 0.5f, 1},
      // Expand takes the smaller factor, whatever the match says.
      {"tall phone, expand", {1080, 2400}, 1, 1, ScreenMatchMode::Expand},
      {"wide tablet, expand", {1440, 1920}, 0, 1, ScreenMatchMode::Expand},
      {"small and wide, expand", {1080, 960}, 0, 0.5f, ScreenMatchMode::Expand},
  };
  // A corner badge: anchored and pivoted at the top-right, 20 units in from both edges.
  GameObject* badge = GameObject::Create("badge", canvas->GetTransform());
  auto* rect = badge->AddComponent<RectTransform>();
  rect->SetAnchorMin(glm::vec2(1));
  rect->SetAnchorMax(glm::vec2(1));
  rect->SetPivot(glm::vec2(1));
  rect->SetSizeDelta({100, 50});
  rect->SetAnchoredPosition({-20, -20});
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    canvas->matchWidthOrHeight = c.match;
    canvas->screenMatchMode = c.mode;
    events().SetScreenSize(c.screen);
    Frames(1);
    EXPECT_NEAR(canvas->GetScaleFactor(), c.expectedScale, 1e-4f);
    // With its pivot in its own top-right corner, the badge's position is that corner. At scale
    // 0.5 on 540 x 960 the 20 units become 10 pixels, which puts it at (530, 950).
    const glm::vec3 corner = badge->GetTransform()->GetPosition();
    EXPECT_NEAR(corner.x, c.screen.x - 20 * c.expectedScale, 1e-2f);
    EXPECT_NEAR(corner.y, c.screen.y - 20 * c.expectedScale, 1e-2f);
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Opposite corners, so their x distance is the badge's width in pixels.
    EXPECT_NEAR(corners[2].x - corners[0].x, 100 * c.expectedScale, 1e-2f);
  }
}

TEST_F(LayoutTest, StretchedElementFollowsTheScreen) {
  GameObject* bar = GameObject::Create("bar", canvas->GetTransform());
  auto* rect = bar->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 1});
  // Across, the anchors are apart, so the delta is added to the parent's width: 1080 - 100 = 980.
  // Upwards they coincide, so 80 is the height itself.
  rect->SetSizeDelta({-100, 80});  // 50 in from each side
  events().SetScreenSize({1080, 1920});
  Frames(1);
  EXPECT_FLOAT_EQ(rect->GetSize().x, 980);
  events().SetScreenSize({540, 1200});  // width matched: canvas is 1080 x 2400 units
  Frames(1);
  EXPECT_FLOAT_EQ(rect->GetSize().x, 980);
  // The pivot is on the top edge, so the position is the top of the screen in pixels.
  EXPECT_NEAR(bar->GetTransform()->GetPosition().y, 1200, 1e-3f);
}

TEST_F(LayoutTest, AMovedElementKeepsItsOffsetWhenTheScreenChanges) {
  GameObject* panel = GameObject::Create("panel", canvas->GetTransform());
  auto* rect = panel->AddComponent<RectTransform>();
  Frames(1);
  // A slide tween moves the element by its world position, off screen to the left.
  panel->GetTransform()->SetPosition({-1000, 960, 0});
  // Changed before another frame runs, so the next layout has to turn the moved position into an
  // offset using the old screen, and only then apply the new one.
  events().SetScreenSize({540, 960});
  Frames(1);
  EXPECT_NEAR(rect->GetAnchoredPosition().x, -1540, 1e-2f);  // canvas units: (-1000 - 540) / 1
  // The new centre is at 270 and the scale is 0.5, so the same offset now gives -500 pixels.
  EXPECT_NEAR(panel->GetTransform()->GetPosition().x, 270 - 1540 * 0.5f, 1e-2f);
}

TEST_F(LayoutTest, ElementMadeUnderALaidOutCanvasIsPlacedInAwake) {
  Frames(1);
  GameObject* label = GameObject::Create("label", canvas->GetTransform());
  auto* rect = label->AddComponent<RectTransform>();
  EXPECT_TRUE(rect->IsLaidOut());
  // Checked without running a frame after the element is made: waiting for the next layout would
  // leave it misplaced until then.
  EXPECT_EQ(glm::vec2(label->GetTransform()->GetPosition()), glm::vec2(540, 960));  // centre anchors
}

// The canvases are laid out and their graphics collected again only after something changed; each
// kind of change must still show at the next frame.
TEST_F(LayoutTest, EveryKindOfChangeShowsAtTheNextFrame) {
  GameObject* narrow = Element("narrow", {0, 0}, {200, 100});
  GameObject* wide = Element("wide", {0, 500}, {600, 100});
  GameObject* bar = GameObject::Create("bar", narrow->GetTransform());
  auto* barRect = bar->AddComponent<RectTransform>();
  barRect->SetAnchorMin({0, 0});
  barRect->SetAnchorMax({1, 1});
  barRect->SetSizeDelta({0, 0});  // stretched over its parent
  auto* barImage = bar->AddComponent<Image>();
  Canvas* top = GameObject::Create("top")->AddComponent<Canvas>();
  Element("badge", {10, 10}, {10, 10}, top->GetGameObject());
  Frames(2);
  // Fetches the list on each call, because it is collected again after changes.
  const auto drawn = [&](const Graphic* graphic) {
    const auto& graphics = events().Graphics();
    return std::any_of(graphics.begin(), graphics.end(), [&](const Ref<Graphic>& g) { return g.Get() == graphic; });
  };
  ASSERT_FLOAT_EQ(barRect->GetSize().x, 200);
  ASSERT_TRUE(drawn(barImage));

  narrow->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
  Frames(1);
  EXPECT_FLOAT_EQ(barRect->GetSize().x, 300) << "a parent's size";

  // The bar is stretched over its parent, so moving it must change its width from 300 to 600
  // although its own rectangle is untouched.
  bar->GetTransform()->SetParent(wide->GetTransform(), false);
  Frames(1);
  EXPECT_FLOAT_EQ(barRect->GetSize().x, 600) << "a new parent";

  barImage->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(drawn(barImage)) << "a graphic switched off";
  // Switched on again in the same step as the parent goes off, so only the inactive parent can
  // keep it from being drawn.
  barImage->SetEnabled(true);
  wide->SetActive(false);
  Frames(1);
  EXPECT_FALSE(drawn(barImage)) << "a parent deactivated";
  wide->SetActive(true);
  Frames(1);
  EXPECT_TRUE(drawn(barImage)) << "a parent activated";

  // The canvas made later comes last while neither order has been set; raising the other one's
  // order must put that one last instead.
  ASSERT_EQ(events().CanvasesInOrder().back().canvas, top);
  canvas->sortingOrder = 1;
  Frames(1);
  EXPECT_EQ(events().CanvasesInOrder().back().canvas, canvas) << "a canvas's order";
}

// One fill setting, with the area it should cover and two probe points.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  float expectedArea;
  glm::vec2 inside, outside;  ///< a point the fill covers and one it leaves out, unit space
};

// Area of the fill shape in unit space: a quad or a fan of triangles.
float Area(const FillShape& shape) {
  // Area of a triangle: half the size of the cross product of two edges. The absolute value makes
  // the winding direction irrelevant.
  const auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  };
  float area = 0;
  if (shape.fan) {
    // Every triangle of a fan shares the first point, so n points make n - 2 triangles; fewer than
    // three points give no area.
    for (int i = 1; i + 1 < shape.count; ++i) area += cross(shape.points[0], shape.points[i], shape.points[i + 1]);
  } else if (shape.count == 4) {
    area = cross(shape.points[0], shape.points[1], shape.points[2]) +
           cross(shape.points[0], shape.points[2], shape.points[3]);
  }
  return area;
}

// Uses the same split into triangles as the area, so both checks look at the same shape.
bool Covers(const FillShape& shape, glm::vec2 p) {
  const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const auto inTriangle = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    // The point is outside when it lies to the left of one edge and to the right of another. A
    // zero means it is on an edge line, which alone does not rule it out.
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
  };
  if (shape.fan) {
    for (int i = 1; i + 1 < shape.count; ++i)
      if (inTriangle(shape.points[0], shape.points[i], shape.points[i + 1])) return true;
    return false;
  }
  // Any other point count that is not a fan covers nothing, which suits an empty fill.
  return shape.count == 4 && (inTriangle(shape.points[0], shape.points[1], shape.points[2]) ||
                              inTriangle(shape.points[0], shape.points[2], shape.points[3]));
}

TEST(ImageFillTest, FillShapeCoversTheFilledPart) {
  // An eighth clockwise from the top reaches the top-right corner: a triangle with legs of 0.5, so
  // 0.5 x 0.5 / 2 = 0.125. Three quarters from the bottom leave out just the bottom-right quarter,
  // where the outside point (0.9, 0.4) lies.
  const FillCase cases[] = {
      {"horizontal half from the left", FillMethod::Horizontal, 0, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {"horizontal quarter from the right", FillMethod::Horizontal, 1, 0.25f, 0.25f, {0.9f, 0.1f}, {0.5f, 0.5f}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.3f, 0.3f, {0.5f, 0.9f}, {0.5f, 0.5f}},
      // Clockwise from the bottom: left half first.
      {"radial half from the bottom", FillMethod::Radial360, 0, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {"radial eighth from the top", FillMethod::Radial360, 2, 0.125f, 0.125f, {0.6f, 0.9f}, {0.4f, 0.9f}},
      {"radial three quarters", FillMethod::Radial360, 0, 0.75f, 0.75f, {0.5f, 0.9f}, {0.9f, 0.4f}},
      {"radial full", FillMethod::Radial360, 0, 1.0f, 1.0f, {0.99f, 0.01f}, {2, 2}},
      {"empty", FillMethod::Radial360, 0, 0.0f, 0.0f, {-1, -1}, {0.5f, 0.5f}},
  };
  // One image without a game object serves all cases, so every case sets method, origin and amount
  // anew.
  Image image;
  image.type = ImageType::Filled;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    const FillShape shape = image.ComputeFillShape();
    EXPECT_NEAR(Area(shape), c.expectedArea, 1e-4f);
    // The empty case has no point to cover, so its inside value is never used.
    if (c.expectedArea > 0) {
      EXPECT_TRUE(Covers(shape, c.inside));
    }
    EXPECT_FALSE(Covers(shape, c.outside));
  }
}

TEST(ImageFillTest, FillAmountIsClamped) {
  Image image;
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.GetFillAmount(), 1.0f);
  image.SetFillAmount(-0.2f);
  EXPECT_EQ(image.GetFillAmount(), 0.0f);
}

// The factors are fractions of the free space: 0 is left or bottom, 0.5 the middle, 1 right or
// top. Upper giving 1 follows from y pointing up.
TEST(TextAlignTest, NineAlignmentsPlaceLinesAndBlocks) {
  EXPECT_EQ(HorizontalAlign(TextAnchor::UpperLeft), 0.0f);
  EXPECT_EQ(HorizontalAlign(TextAnchor::MiddleCenter), 0.5f);
  EXPECT_EQ(HorizontalAlign(TextAnchor::LowerRight), 1.0f);
  EXPECT_EQ(VerticalAlign(TextAnchor::UpperRight), 1.0f);
  EXPECT_EQ(VerticalAlign(TextAnchor::MiddleLeft), 0.5f);
  EXPECT_EQ(VerticalAlign(TextAnchor::LowerCenter), 0.0f);
}

}  // namespace
}  // namespace Engine::Testing
