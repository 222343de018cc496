/*
 * Lays out small UI scenes and checks the vertices and draw commands that a UiBatch makes from
 * them. Helpers add coloured images and labels, Build runs the layout and then the batch, and the
 * assertions read positions, packed colours, texture coordinates and command ranges from the one
 * batch the fixture holds. A later Build replaces that content, so a result needed across two
 * builds is copied out first. The last test instead runs world frames and looks at the batch owned
 * by the UiRenderer subsystem.
 */
#include "engine/ui/internal/ui_batch.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "engine/ui/internal/ui_renderer.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::Testing {
namespace {

// Starts inside out, so the first point taken in sets both corners. With no points it stays
// inverted, which is why the fill test first asserts that there are vertices.
struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
};

// Covers `count` vertices from `first` on, the same form in which a draw command names its range.
// The caller keeps the range within the vector.
Box BoundsOf(const std::vector<UiVertex>& vertices, size_t first, size_t count) {
  Box box;
  for (size_t i = first; i < first + count; ++i) {
    box.min = glm::min(box.min, glm::vec2(vertices[i].position));
    box.max = glm::max(box.max, glm::vec2(vertices[i].position));
  }
  return box;
}

class UiBatchTest : public UiTest {
 protected:
  // Relies on Element giving the object an Image. Distinct colours are what lets a test tell which
  // image a vertex came from.
  GameObject* Colored(const char* name, glm::vec2 lowerLeft, glm::vec2 size, Color color,
                      GameObject* parent = nullptr) {
    GameObject* object = Element(name, lowerLeft, size, parent);
    object->GetComponent<Image>()->color = color;
    return object;
  }
  Text* Label(const char* name, glm::vec2 lowerLeft, glm::vec2 size, std::string text) {
    GameObject* object = Element(name, lowerLeft, size);
    // The element's own image would add a quad as large as the rectangle, and the bounds measured
    // would then be the rectangle's and not the text's.
    object->GetComponent<Image>()->SetEnabled(false);
    auto* label = object->AddComponent<Text>();
    label->text = std::move(text);
    return label;
  }
  // The layout has to come first, because the batch is built from the rectangles it works out. The
  // reference returned is to the fixture's batch, so the next call changes what it shows.
  const UiBatch& Build() {
    events().UpdateLayout();
    batch.Build(events());
    return batch;
  }
  /// The colour of each image in draw order (six vertices each).
  std::vector<uint32_t> ImageColors() {
    std::vector<uint32_t> colors;
    // The step of six holds for plain images, which are two triangles each. Text or a partly
    // filled radial image in the scene would make the count of vertices per colour differ.
    for (size_t i = 0; i < batch.GetVertices().size(); i += 6) colors.push_back(batch.GetVertices()[i].color);
    return colors;
  }
  static uint32_t Packed(Color color) { return UiBatch::PackColor(color); }

  UiBatch batch;
};

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, GREY{0.5f, 0.5f, 0.5f, 1};

TEST_F(UiBatchTest, DrawsCanvasesBySortingOrderThenParentsBeforeChildrenAndSiblingsInOrder) {
  GameObject* panel = Colored("panel", {0, 0}, {500, 500}, RED);
  Colored("panel/child", {10, 10}, {100, 100}, GREEN, panel);
  Colored("sibling", {50, 50}, {100, 100}, BLUE);
  // Made later but sorted below the first canvas.
  auto* under = GameObject::Create("Under")->AddComponent<Canvas>();
  // Made last but drawn first: a lower order goes further back, so grey precedes the three images
  // of the fixture's canvas.
  under->sortingOrder = -1;
  GameObject* back = GameObject::Create("back", under->GetTransform());
  back->AddComponent<RectTransform>();
  back->AddComponent<Image>()->color = GREY;
  Build();
  EXPECT_THAT(ImageColors(), ::testing::ElementsAre(Packed(GREY), Packed(RED), Packed(GREEN), Packed(BLUE)));
}

TEST_F(UiBatchTest, WorldSpaceCanvasesComeFirstWhateverTheirOrder) {
  Colored("screen", {0, 0}, {100, 100}, RED);
  auto* world3d = GameObject::Create("Label canvas")->AddComponent<Canvas>();
  world3d->renderMode = RenderMode::WorldSpace;
  // By order alone this would be drawn over the screen canvas, so blue coming first shows that the
  // render mode is compared before the order.
  world3d->sortingOrder = 10;
  GameObject* sign = GameObject::Create("sign", world3d->GetTransform());
  sign->AddComponent<RectTransform>();
  sign->AddComponent<Image>()->color = BLUE;
  Build();
  EXPECT_THAT(ImageColors(), ::testing::ElementsAre(Packed(BLUE), Packed(RED)));
  // Neither image has a sprite, so both use the same texture; the change from world to screen
  // space is what splits them into two commands.
  ASSERT_EQ(batch.GetCommands().size(), 2u);
  EXPECT_TRUE(batch.GetCommands()[0].worldSpace);
  EXPECT_FALSE(batch.GetCommands()[1].worldSpace);
}

TEST_F(UiBatchTest, DrawsOnlyWhatIsActiveEnabledAndVisible) {
  Colored("shown", {0, 0}, {100, 100}, GREEN);
  Colored("inactive", {0, 0}, {100, 100}, RED)->SetActive(false);
  Colored("disabled image", {0, 0}, {100, 100}, RED)->GetComponent<Image>()->SetEnabled(false);
  // Fully transparent, so it adds no vertices, though it is active and enabled.
  Colored("touch area", {0, 0}, {100, 100}, {1, 0, 0, 0});
  Image* empty = Colored("empty bar", {0, 0}, {100, 100}, RED)->GetComponent<Image>();
  empty->type = ImageType::Filled;
  // An amount of 0 leaves no area to draw.
  empty->SetFillAmount(0);
  GameObject* hiddenParent = Colored("hidden parent", {0, 0}, {100, 100}, RED);
  // Active in itself; it is hidden through its parent, which is switched off next.
  Colored("child of hidden", {0, 0}, {10, 10}, RED, hiddenParent);
  hiddenParent->SetActive(false);
  auto* off = GameObject::Create("Off canvas")->AddComponent<Canvas>();
  GameObject* underOff = GameObject::Create("under off", off->GetTransform());
  underOff->AddComponent<RectTransform>();
  underOff->AddComponent<Image>()->color = RED;
  // Disabling the canvas component hides the graphics under it while their objects stay active.
  off->SetEnabled(false);
  Build();
  EXPECT_THAT(ImageColors(), ::testing::ElementsAre(Packed(GREEN)));
}

// Calls the two steps by hand, because the Build helper would lay out again and drop the popup
// there. The batch must check for itself what is still active and not rely on the last layout.
TEST_F(UiBatchTest, SomethingSwitchedOffAfterTheLayoutIsNotDrawn) {
  GameObject* popup = Colored("popup", {0, 0}, {100, 100}, RED);
  events().UpdateLayout();
  popup->SetActive(false);
  batch.Build(events());
  EXPECT_TRUE(batch.GetVertices().empty());
}

// The meaning of `origin` depends on the method: 0 and 1 are left and right for Horizontal, bottom
// and top for Vertical, while the radial cases use 0 for the bottom and 2 for the top.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  Box expected;
};

TEST_F(UiBatchTest, FilledImagesCoverTheFilledPartOfTheirRectangle) {
  // The rectangle spans x 100..500 and y 200..300.
  const FillCase cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, 0.5f, {{100, 200}, {300, 300}}},
      {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, {{400, 200}, {500, 300}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, 0.5f, {{100, 200}, {500, 250}}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.5f, {{100, 250}, {500, 300}}},
      {"radial quarter from the bottom, clockwise", FillMethod::Radial360, 0, 0.25f, {{100, 200}, {300, 250}}},
      {"radial half from the top, clockwise", FillMethod::Radial360, 2, 0.5f, {{300, 200}, {500, 300}}},
  };
  Image* bar = Colored("bar", {100, 200}, {400, 100}, RED)->GetComponent<Image>();
  bar->type = ImageType::Filled;
  // One image goes through all the cases. The radial ones turn about the centre, (300, 250): a
  // clockwise quarter from the bottom sweeps the lower left part, x 100..300 and y 200..250, and a
  // clockwise half from the top sweeps the right half, x 300..500.
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->SetFillAmount(c.amount);
    Build();
    const auto& vertices = batch.GetVertices();
    ASSERT_FALSE(vertices.empty());
    // The vertices are a plain triangle list, so a remainder would mean a broken triangle.
    ASSERT_EQ(vertices.size() % 3, 0u);
    const Box box = BoundsOf(vertices, 0, vertices.size());
    EXPECT_NEAR(box.min.x, c.expected.min.x, 0.01f);
    EXPECT_NEAR(box.min.y, c.expected.min.y, 0.01f);
    EXPECT_NEAR(box.max.x, c.expected.max.x, 0.01f);
    EXPECT_NEAR(box.max.y, c.expected.max.y, 0.01f);
    // A sprite shows the same part of itself: texture coordinates follow the rectangle.
    for (const UiVertex& v : vertices) {
      // At x 300 this expects 200 / 400 = 0.5, so a bar filled to one half shows half the sprite
      // instead of the whole sprite squeezed.
      EXPECT_NEAR(v.uv.x, (v.position.x - 100) / 400, 1e-4f);
      EXPECT_NEAR(v.uv.y, (v.position.y - 200) / 100, 1e-4f);
    }
  }
}

TEST_F(UiBatchTest, PreservedAspectShrinksTheSpriteTowardsThePivot) {
  // One pixel wide and two high, at four bytes a pixel. In a 400 x 100 rectangle the height is the
  // limit, so the picture becomes 50 x 100.
  auto tall = Texture::FromPixels(1, 2, std::vector<uint8_t>(8, 255));
  Image* picture = Colored("picture", {100, 100}, {400, 100}, RED)->GetComponent<Image>();
  // The image is given a plain pointer, so `tall` has to outlive the build.
  picture->sprite = tall.get();
  picture->preserveAspect = true;
  Build();
  const Box box = BoundsOf(batch.GetVertices(), 0, batch.GetVertices().size());
  // Pivot at the lower-left corner (the fixture's), so the 50 x 100 picture keeps that corner.
  EXPECT_NEAR(box.min.x, 100, 0.01f);
  EXPECT_NEAR(box.max.x, 150, 0.01f);
  EXPECT_NEAR(box.min.y, 100, 0.01f);
  EXPECT_NEAR(box.max.y, 200, 0.01f);
}

TEST_F(UiBatchTest, NeighboursOfOneTextureShareACommand) {
  if (!Font::GetDefault()) GTEST_SKIP() << "DejaVu Sans is not installed";
  auto sprite = Texture::FromPixels(1, 1, {255, 255, 255, 255});
  Colored("a", {0, 0}, {10, 10}, RED);
  Colored("b", {20, 0}, {10, 10}, GREEN);
  Label("label", {0, 100}, {300, 100}, "Hi");
  // Uses the same texture as "a" and "b" but cannot join their command, because the label between
  // them has to be drawn in its place in the order.
  Colored("c", {40, 0}, {10, 10}, BLUE);
  Colored("d", {60, 0}, {10, 10}, BLUE)->GetComponent<Image>()->sprite = sprite.get();
  Build();
  const auto& commands = batch.GetCommands();
  // The commands are "a" with "b", the label, "c", and "d" with its own sprite. The first holds
  // two quads, hence 12 vertices.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].texture, Texture::White());
  EXPECT_EQ(commands[0].vertexCount, 12u);
  EXPECT_EQ(commands[1].texture, Font::GetDefault()->GetAtlas());
  EXPECT_EQ(commands[2].texture, Texture::White());
  EXPECT_EQ(commands[3].texture, sprite.get());
  uint32_t next = 0;
  for (const UiDrawCommand& command : commands) {
    // The ranges follow one another without gap or overlap and together cover the whole vertex
    // list.
    EXPECT_EQ(command.firstVertex, next);
    next += command.vertexCount;
  }
  EXPECT_EQ(next, batch.GetVertices().size());
}

// The fractions tell how much of the free room lies to the left of the text and below it.
struct AlignCase {
  TextAnchor anchor;
  float horizontal;  ///< 0 left, 0.5 centre, 1 right
  float vertical;    ///< 0 lower, 0.5 middle, 1 upper
};

TEST_F(UiBatchTest, TextSitsInItsRectangleByItsAlignment) {
  if (!Font::GetDefault()) GTEST_SKIP() << "DejaVu Sans is not installed";
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0, 1},     {TextAnchor::UpperCenter, 0.5f, 1},     {TextAnchor::UpperRight, 1, 1},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 0},     {TextAnchor::LowerCenter, 0.5f, 0},     {TextAnchor::LowerRight, 1, 0},
  };
  // The rectangle spans x 100..900 and y 500..900; the text is far smaller than it.
  Text* label = Label("label", {100, 500}, {800, 400}, "HEH");
  label->fontSize = 100;
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    label->alignment = c.anchor;
    Build();
    const Box box = BoundsOf(batch.GetVertices(), 0, batch.GetVertices().size());
    const float left = box.min.x - 100, right = 900 - box.max.x;
    const float below = box.min.y - 500, above = 900 - box.max.y;
    // Checked first, because the fractions below mean nothing when the text sticks out. With 200
    // free on the left and 200 on the right, the horizontal one is 200 / 400 = 0.5.
    ASSERT_GE(std::min({left, right, below, above}), 0.0f) << "inside the rectangle";
    // The free room splits as the alignment says; bearings and the line's ascent blur it a little.
    EXPECT_NEAR(left / (left + right), c.horizontal, 0.1f);
    EXPECT_NEAR(below / (below + above), c.vertical, 0.1f);
  }
}

TEST_F(UiBatchTest, WrappedTextStaysInsideTheRectangleWidth) {
  if (!Font::GetDefault()) GTEST_SKIP() << "DejaVu Sans is not installed";
  Text* label = Label("label", {100, 100}, {300, 800}, "several short words that cannot share one line");
  label->fontSize = 50;
  Build();
  Box box = BoundsOf(batch.GetVertices(), 0, batch.GetVertices().size());
  EXPECT_GE(box.min.x, 100);
  EXPECT_LE(box.max.x, 400);
  // At size 50 this asks for more than 150 units of height, while the unwrapped text further down
  // must stay under 75.
  EXPECT_GT(box.max.y - box.min.y, 3 * label->fontSize);  // several lines

  label->wrap = false;
  Build();
  box = BoundsOf(batch.GetVertices(), 0, batch.GetVertices().size());
  // The same text on one line runs past the right edge at 100 + 300 instead of being cut or
  // shrunk.
  EXPECT_GT(box.max.x, 400);
  EXPECT_LT(box.max.y - box.min.y, 1.5f * label->fontSize);
}

TEST_F(UiBatchTest, SizesAreCanvasUnitsScaledToTheScreen) {
  if (!Font::GetDefault()) GTEST_SKIP() << "DejaVu Sans is not installed";
  Colored("square", {100, 100}, {200, 200}, RED);
  Text* label = Label("label", {100, 1000}, {800, 400}, "H");
  label->fontSize = 100;
  // Reads whatever the last Build left in the batch. Command 0 is the square and command 1 the
  // label, as their textures differ; `at` throws if a command is missing.
  const auto measure = [&](size_t command) {
    const UiDrawCommand& c = batch.GetCommands().at(command);
    const Box box = BoundsOf(batch.GetVertices(), c.firstVertex, c.vertexCount);
    return box.max - box.min;
  };
  Build();
  // Kept as a value, since the batch is rebuilt for the smaller screen before the comparison.
  const glm::vec2 glyphAtReference = measure(1);
  EXPECT_NEAR(measure(0).x, 200, 0.01f);
  // Half the scale of the first build, so the square's 200 units become 100 pixels and the glyph
  // shrinks by the same factor.
  events().SetScreenSize({540, 960});
  Build();
  EXPECT_NEAR(measure(0).x, 100, 0.01f);
  EXPECT_NEAR(measure(1).y, glyphAtReference.y * 0.5f, 0.01f);
  EXPECT_NEAR(measure(1).x, glyphAtReference.x * 0.5f, 0.01f);
}

TEST_F(UiBatchTest, NullModeBuildsNothing) {
  Colored("shown", {0, 0}, {100, 100}, GREEN);
  Label("label", {0, 100}, {300, 100}, "Hi");
  // Goes through the world's own frames and not the fixture's Build, so it is the UiRenderer that
  // decides whether to batch anything.
  Frames(2);
  auto* ui = world->FindSubsystem<UiRenderer>();
  ASSERT_NE(ui, nullptr);  // made by the canvas
  // The empty batch is expected because the renderer has no GPU here; the scene itself holds
  // things that would be drawn.
  EXPECT_FALSE(world->GetSubsystem<Renderer>().IsGpu());
  EXPECT_TRUE(ui->GetBatch().GetVertices().empty());
  EXPECT_EQ(ui->GetStats().drawCalls, 0);
}

}  // namespace
}  // namespace Engine::Testing
