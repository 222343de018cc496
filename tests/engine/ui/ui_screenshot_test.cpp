#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>

#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/internal/ui_renderer.h"
#include "tests/engine/ui/offscreen_fixture.h"

namespace Engine::Testing {
namespace {

// UI canvases drawn by the real renderer over a 540 x 960 view: a screen canvas at the 1080 x 1920
// reference resolution is drawn at half scale, so canvas units are two pixels each way.
class UiScreenshotTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped()) return;
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  }
  /// An element placed by its lower-left corner and size in canvas units.
  GameObject* Element(const char* name, glm::vec2 lowerLeft, glm::vec2 extent) {
    GameObject* object = GameObject::Create(name, canvas->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(glm::vec2(0));
    rect->SetAnchorMax(glm::vec2(0));
    rect->SetPivot(glm::vec2(0));
    rect->SetSizeDelta(extent);
    rect->SetAnchoredPosition(lowerLeft);
    return object;
  }
  Image* Picture(const char* name, glm::vec2 lowerLeft, glm::vec2 extent, Color color) {
    Image* image = Element(name, lowerLeft, extent)->AddComponent<Image>();
    image->color = color;
    return image;
  }

  Canvas* canvas = nullptr;
};

TEST_F(UiScreenshotTest, FilledImageAndTextAppearInTheirRectangles) {
  // Canvas (100, 1400) size (600, 200): pixels x 50..350, y 700..800; half filled from the left.
  Image* bar = Picture("bar", {100, 1400}, {600, 200}, {1, 0, 0, 1});
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  // Canvas (100, 1000) size (800, 200): pixels x 50..450, y 500..600.
  Text* label = Element("label", {100, 1000}, {800, 200})->AddComponent<Text>();
  label->text = "Level 12 complete";
  label->fontSize = 70;
  label->color = {1, 1, 0, 1};
  label->alignment = TextAnchor::MiddleCenter;
  Draw();

  for (const glm::ivec2 p : {glm::ivec2(60, 710), glm::ivec2(125, 750), glm::ivec2(195, 790)})
    EXPECT_TRUE(Near(At(p.x, p.y), {255, 0, 0})) << "filled half at " << p.x << ", " << p.y;
  for (const glm::ivec2 p : {glm::ivec2(205, 710), glm::ivec2(275, 750), glm::ivec2(345, 790)})
    EXPECT_TRUE(Near(At(p.x, p.y), BACKGROUND)) << "unfilled half at " << p.x << ", " << p.y;

  const auto yellow = [](glm::ivec3 p) { return p.r > 200 && p.g > 200 && p.b < 90; };
  const auto [inside, outside] = CountInsideOutside({50, 500}, {450, 600}, yellow);
  EXPECT_GT(inside, 400);            // glyph strokes
  EXPECT_LT(inside, 400 * 100 / 2);  // and space between them
  EXPECT_EQ(outside, 0);

  const UiRenderer::Stats& stats = world->GetSubsystem<UiRenderer>().GetStats();
  EXPECT_EQ(stats.drawCalls, 2);  // the bar, the text
}

TEST_F(UiScreenshotTest, SpriteFromAPngShowsUprightAndRadialFillsItsQuarter) {
  // Four quadrants, written as a PNG's rows are: top row first.
  const uint8_t quadrants[] = {255, 0,   255, 255, 0,   255, 255, 255,   // top: magenta, cyan
                               255, 128, 0,   255, 128, 0,   255, 255};  // bottom: orange, violet
  const std::string path = (std::filesystem::path(testing::TempDir()) / "ui_quadrants.png").string();
  ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, quadrants, 8));
  std::unique_ptr<Texture> sprite = Texture::LoadFromFile(path);
  ASSERT_NE(sprite, nullptr);
  sprite->smooth = false;
  sprite->repeat = false;
  // Canvas (100, 600) size (400, 400): pixels x 50..250, y 300..500.
  Picture("picture", {100, 600}, {400, 400}, Color::White())->sprite = sprite.get();
  // Canvas (700, 600) size (300, 300): pixels x 350..500, y 300..450; a quarter turn from the bottom.
  Image* dial = Picture("dial", {700, 600}, {300, 300}, {0, 1, 0, 1});
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  dial->fillOrigin = 0;
  dial->SetFillAmount(0.25f);
  Draw();

  EXPECT_TRUE(Near(At(100, 450), {255, 0, 255})) << "top left";
  EXPECT_TRUE(Near(At(200, 450), {0, 255, 255})) << "top right";
  EXPECT_TRUE(Near(At(100, 350), {255, 128, 0})) << "bottom left";
  EXPECT_TRUE(Near(At(200, 350), {128, 0, 255})) << "bottom right";

  // Clockwise from the bottom edge, a quarter turn sweeps the lower-left quadrant.
  EXPECT_TRUE(Near(At(390, 340), {0, 255, 0})) << "swept";
  EXPECT_TRUE(Near(At(460, 340), BACKGROUND)) << "lower right";
  EXPECT_TRUE(Near(At(390, 410), BACKGROUND)) << "upper left";
  EXPECT_TRUE(Near(At(460, 410), BACKGROUND)) << "upper right";
}

TEST_F(UiScreenshotTest, LaterSiblingsDrawOnTopAndLowerCanvasesUnder) {
  Picture("under", {100, 100}, {400, 400}, {1, 0, 0, 1});
  Picture("over", {300, 300}, {400, 400}, {0, 0, 1, 1});
  // Made after the first canvas, but sorted under it.
  auto* back = GameObject::Create("Back")->AddComponent<Canvas>();
  back->sortingOrder = -1;
  GameObject* badge = GameObject::Create("badge", back->GetTransform());
  auto* rect = badge->AddComponent<RectTransform>();
  rect->SetAnchorMin(glm::vec2(0));
  rect->SetAnchorMax(glm::vec2(0));
  rect->SetPivot(glm::vec2(0));
  rect->SetSizeDelta({200, 200});
  rect->SetAnchoredPosition({400, 400});
  badge->AddComponent<Image>()->color = {0, 1, 0, 1};
  Draw();
  EXPECT_TRUE(Near(At(75, 75), {255, 0, 0}));    // only the first image
  EXPECT_TRUE(Near(At(175, 175), {0, 0, 255}));  // the later sibling over it
  EXPECT_TRUE(Near(At(250, 250), {0, 0, 255}));  // the lower canvas under both
}

TEST_F(UiScreenshotTest, WorldSpaceCanvasStandsInTheSceneBehindNearerObjects) {
  // Set up asleep, as content is: a canvas woken as a screen canvas would take the screen's scale.
  GameObject* signObject = GameObject::Create("Sign");
  signObject->SetActive(false);
  auto* sign = signObject->AddComponent<Canvas>();
  sign->renderMode = RenderMode::WorldSpace;
  signObject->GetTransform()->SetPosition({0, 2, 0});
  signObject->AddComponent<RectTransform>()->SetSizeDelta({2, 1});
  signObject->SetActive(true);
  GameObject* face = GameObject::Create("face", sign->GetTransform());
  auto* rect = face->AddComponent<RectTransform>();
  rect->SetAnchorMin(glm::vec2(0));
  rect->SetAnchorMax(glm::vec2(1));
  rect->SetSizeDelta(glm::vec2(0));
  face->AddComponent<Image>()->color = {1, 0.5f, 0, 1};

  // A small grey cube between the camera and the sign's left part.
  GameObject* cube = GameObject::Create("Cube");
  cube->GetTransform()->SetPosition({-0.6f, 2, -1});
  cube->GetTransform()->SetLocalScale(glm::vec3(0.5f));
  cube->AddComponent<MeshFilter>()->primitive = "Cube";
  auto material = Asset::Make<Material>("grey");
  material->color = {0.5f, 0.5f, 0.5f, 1};
  material->lit = false;
  cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material.get());
  Draw();

  const auto pixelOf = [&](glm::vec3 point) {
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  EXPECT_TRUE(Near(pixelOf({0.6f, 2.2f, 0}), {255, 128, 0})) << "the sign";
  EXPECT_TRUE(Near(pixelOf({-0.6f, 2, 0}), {128, 128, 128})) << "the cube in front of it";
  EXPECT_TRUE(Near(pixelOf({0, 3, 0}), BACKGROUND)) << "above the sign";
}

}  // namespace
}  // namespace Engine::Testing
