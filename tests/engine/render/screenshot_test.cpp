/*
 * Draws small scenes with real OpenGL into an offscreen window and compares pixels read back with
 * colours worked out from the scene. SetUp builds a ground plane, two cubes, a label and a
 * particle burst; tests remove or add objects as they need. The usual order is to run frames, call
 * ReadPixels to fill pixels and size, and only then look up colours with PixelAt. Draw counts are
 * compared too, since the sky and the shadows add draws beyond the batches.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

// The real renderer on an offscreen GL context (no display needed): a small known scene, read back.
class ScreenshotTest : public Testing::WorldTest {
 protected:
  void SetUp() override {
    window = Window::Open({.offscreen = true});
    // The skip leaves SetUp at once, with renderer still null; TearDown checks for that.
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context could be made (SDL offscreen driver with EGL)";
    renderer = &world->GetSubsystem<Renderer>();
    ASSERT_TRUE(renderer->AttachWindow(*window));
    renderer->settings.fog = false;
    renderer->settings.ambientColor = {0.2f, 0.2f, 0.2f, 1};
    renderer->settings.skyGradient = 0;  // a flat sky, the background colour alone

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 4, -10});
    cameraObject->GetTransform()->SetEulerAngles({15, 0, 0});
    camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = {0.3f, 0.6f, 0.9f, 1};

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({90, 0, 0});  // shining straight down
    sun->AddComponent<Light>();

    // The plane is 10 units wide, so at scale 2 it reaches from -10 to 10 in x and z. It is the
    // only lit object; the cubes are unlit so that their pixels show the material's colour
    // exactly.
    Add("Plane", {0, 0, 0}, glm::vec3(2), {0.2f, 0.8f, 0.2f, 1}, true);
    Add("Cube", {-2, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1}, false);
    Add("Cube", {2, 1, 0}, glm::vec3(1.5f), {0, 0, 1, 1}, false);

    label = GameObject::Create("Label")->AddComponent<TextMesh>();
    label->text = "GO";
    label->characterSize = 2;
    label->GetTransform()->SetPosition({0, 5, 2});

    auto* burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    burst->GetTransform()->SetPosition({0, 1, -3});
    burst->shape = ParticleShape::Sphere;
    // With no radius and no speed, all 30 particles stay stacked on one point. Together with the
    // long lifetime and no fading, this gives a solid yellow spot to sample.
    burst->shapeRadius = 0;
    burst->startSpeed = 0;
    burst->startSize = 1.2f;
    burst->startLifetime = 10;
    burst->fadeOut = false;
    burst->startColor = {1, 1, 0, 1};
    burst->rateOverTime = 0;
    burst->bursts = {{.time = 0, .count = 30}};
    burst->Stop(true);
    burst->Play();
  }
  void TearDown() override {
    // GL objects go while the context still exists.
    if (renderer) renderer->DetachWindow();
    window.reset();
  }
  MeshRenderer* Add(const char* primitive, glm::vec3 at, glm::vec3 scale, Color color, bool lit) {
    GameObject* object = GameObject::Create(primitive);
    object->GetTransform()->SetPosition(at);
    object->GetTransform()->SetLocalScale(scale);
    object->AddComponent<MeshFilter>()->primitive = primitive;
    materials.push_back(Asset::Make<Material>(primitive));
    materials.back()->color = color;
    materials.back()->lit = lit;
    auto* drawn = object->AddComponent<MeshRenderer>();
    drawn->SetSharedMaterial(materials.back().get());
    return drawn;
  }
  // Finds the pixel that shows a world point. Screen y counts up from the bottom while rows are
  // stored from the top, so at a height of 960 a y of 0 becomes row 959. The point must be in
  // view, and ReadPixels must have filled pixels and size.
  glm::ivec3 PixelAt(glm::vec3 worldPoint) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPoint);
    const int x = static_cast<int>(screen.x), row = size.y - 1 - static_cast<int>(screen.y);
    return PixelAtRow(x, row);
  }
  glm::ivec3 PixelAtRow(int x, int row) const {
    // Pixels take four bytes each and alpha is left out. At a width of 540, x = 1 in row 2 starts
    // at byte (2 * 540 + 1) * 4 = 4324.
    const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }
  static void ExpectColor(glm::ivec3 actual, glm::ivec3 expected, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 3) << what << " channel " << c;
  }

  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  TextMesh* label = nullptr;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<uint8_t> pixels;
  glm::ivec2 size{0};
};

TEST_F(ScreenshotTest, KnownSceneHasItsColoursAtKnownPixels) {
  Frames(3);
  ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  ASSERT_EQ(size, glm::ivec2(540, 960));

  // Expected values are the colour times 255, rounded: 0.3 gives 77, 0.6 gives 153 and 0.9 gives
  // 230. For the lit ground below, 0.8 * 1.2 * 255 gives 245.
  ExpectColor(PixelAtRow(5, 5), {77, 153, 230}, "sky");
  // The cube is 1.5 wide around z = 0, so its face towards the camera is at z = -0.75.
  ExpectColor(PixelAt({-2, 1, -0.75f}), {255, 0, 0}, "red cube");
  ExpectColor(PixelAt({2, 1, -0.75f}), {0, 0, 255}, "blue cube");
  // Lit from straight above: green * (ambient 0.2 + light 1); seen only if the plane faces up.
  ExpectColor(PixelAt({0, 0, 6}), {61, 245, 61}, "lit ground");
  ExpectColor(PixelAt({0, 1, -3}), {255, 255, 0}, "particle burst");

  // The text: white glyph pixels inside its box, sky between the letters' strokes elsewhere.
  const glm::vec3 lo =
      camera->WorldToScreenPoint(label->GetTransform()->TransformPoint(label->GetMesh()->GetBoundsMin()));
  const glm::vec3 hi =
      camera->WorldToScreenPoint(label->GetTransform()->TransformPoint(label->GetMesh()->GetBoundsMax()));
  int white = 0, total = 0;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x, ++total) {
      const glm::ivec3 p = PixelAtRow(x, size.y - 1 - y);
      if (p.r > 245 && p.g > 245 && p.b > 245) ++white;
    }
  // Makes sure the box is large enough for the shares below to mean something. More than a fifth
  // white shows that glyphs were drawn; less than nine tenths shows that they are not a solid
  // block.
  ASSERT_GT(total, 1000);
  EXPECT_GT(white, total / 5);
  EXPECT_LT(white, total * 9 / 10);

  const FrameStats& stats = renderer->GetStats();
  // Holds here because the sky is flat and nothing casts a shadow, so no draws come on top of the
  // batches.
  EXPECT_EQ(stats.drawCalls, stats.batches);
  EXPECT_EQ(stats.batches, 4);  // plane, both cubes together, text, particles
}

TEST_F(ScreenshotTest, SkyDeepensAboveTheHorizonAndMatchesTheBackgroundBelowIt) {
  renderer->settings.skyGradient = 0.6f;
  Frames(2);
  ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  const glm::ivec3 background{77, 153, 230};
  // The ground ends at z = 10. The line of sight to this point crosses ground level only at about
  // z = 30, so it passes over the far edge and meets sky.
  ExpectColor(PixelAt({8, -3, 60}), background, "sky below the horizon, past the ground");
  const glm::ivec3 top = PixelAtRow(size.x / 2, 0);
  for (int c = 0; c < 3; ++c) EXPECT_LE(top[c], background[c]) << "channel " << c;
  EXPECT_LT(top.g, background.g - 10) << "deeper at the top of the view";
  EXPECT_EQ(renderer->GetStats().drawCalls, renderer->GetStats().batches + 1) << "one draw for the sky";
}

// The sun shines down and towards the camera, so the red cube's shadow falls on the ground in front of
// it. Two casters in one place darken the ground no more than one: each pixel keeps the darkest shadow.
TEST_F(ScreenshotTest, GroundShadowsDarkenTheGroundUnderCastersOnce) {
  GameObject::Find("Sun")->GetTransform()->SetEulerAngles({120, 0, 0});
  // The burst hangs in the line of sight to the open ground point and would cover it.
  for (const char* name : {"Burst", "Label"}) DestroyImmediate(GameObject::Find(name));
  MeshRenderer* red = Add("Cube", {-2, 1, 0}, glm::vec3(1.5f), {1, 0, 0, 1}, false);
  red->castShadows = true;
  // At 120 degrees the light moves about 0.58 towards the camera for each unit it falls. Followed
  // back up from z = -1.3, it meets the cube's front face at z = -0.75 at a height of about 0.95,
  // within the cube's 0.25 to 1.75. The open point has no cube at its x.
  const glm::vec3 shaded{-2, 0, -1.3f}, open{0, 0, -1.3f};

  Frames(2);
  ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  const glm::ivec3 lit = PixelAt(open), once = PixelAt(shaded);
  const float strength = renderer->settings.shadows.strength;
  EXPECT_NEAR(once.g, lit.g * (1 - strength), 0.1f * lit.g) << "darkened by about the shadow's strength";
  EXPECT_EQ(renderer->GetStats().shadows, 1);
  EXPECT_EQ(renderer->GetStats().drawCalls, renderer->GetStats().batches + 2) << "the shadows and their resolve";

  // The slightly smaller cube sits inside the first, so it adds a second shadow over the sampled
  // point without changing what else is seen there.
  Add("Cube", {-2, 1, 0}, glm::vec3(1.4f), {1, 0, 0, 1}, false)->castShadows = true;
  Frames(1);
  ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  ExpectColor(PixelAt(shaded), once, "two shadows over each other");
  ExpectColor(PixelAt(open), lit, "ground beside them");
  EXPECT_EQ(renderer->GetStats().shadows, 2);
}

TEST_F(ScreenshotTest, SavedPngHoldsTheLastFrame) {
  Frames(2);
  const std::string path = (std::filesystem::path(testing::TempDir()) / "render_scene.png").string();
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  // No frame runs between saving and reading, so both hold the same picture.
  ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  int w = 0, h = 0, channels = 0;
  // Keeps the file's top row first, the order in which ReadPixels stores its rows.
  stbi_set_flip_vertically_on_load_thread(0);
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, size.x);
  EXPECT_EQ(h, size.y);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), data));
  stbi_image_free(data);
}

TEST_F(ScreenshotTest, OverlayPassesFreeTheirGpuObjectsWhenTheWindowGoes) {
  int released = 0, removedReleased = 0;
  uint32_t made = 0;
  renderer->AddOverlayPass(
      [&](const RenderContext& context) {
        if (context.gpu && !made) made = renderer->GetTextureHandle(*Texture::White());
      },
      0, [&] { ++released; });
  const int removed = renderer->AddOverlayPass([](const RenderContext&) {}, 0, [&] { ++removedReleased; });
  // Removed before the window goes, so its release callback must not run then.
  renderer->RemoveOverlayPass(removed);
  Frames(1);
  EXPECT_NE(made, 0u) << "a texture handle for the pass to draw with";
  EXPECT_EQ(released, 0);
  renderer->DetachWindow();
  EXPECT_EQ(released, 1);
  EXPECT_EQ(removedReleased, 0);
  // TearDown detaches once more, after the counters captured here are out of scope, so a release
  // callback must not run twice.
  renderer->DetachWindow();  // already let go: nothing more to free
  EXPECT_EQ(released, 1);
}

// Blocks cut from one textured model share one mesh; each shows its own spot of the texture through
// its per-instance coordinate, and all of them still go out in one draw.
TEST_F(ScreenshotTest, BlocksShowTheirOwnTextureSpotFromOneSharedMeshInOneDraw) {
  for (const char* name : {"Plane", "Burst", "Label"})
    if (GameObject* object = GameObject::Find(name)) DestroyImmediate(object);
  while (GameObject* cube = GameObject::Find("Cube")) DestroyImmediate(cube);
  // Two pixels: red on the left half of the texture, blue on the right.
  auto picture = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  // With smoothing off, u = 0.25 reads the first of the two pixels and 0.75 the second, with no
  // mixing.
  picture->smooth = false;
  materials.push_back(Asset::Make<Material>("Model"));
  materials.back()->lit = false;
  materials.back()->mainTexture = picture.get();
  const struct {
    glm::vec3 at;
    glm::vec2 uv;
    glm::ivec3 seen;
  } blocks[] = {{{-2, 1, 0}, {0.25f, 0.5f}, {255, 0, 0}},
                {{0, 1, 0}, {0.75f, 0.5f}, {0, 0, 255}},
                {{2, 1, 0}, {0.25f, 0.5f}, {255, 0, 0}}};
  for (const auto& block : blocks) {
    GameObject* object = GameObject::Create("Block");
    object->GetTransform()->SetPosition(block.at);
    object->AddComponent<MeshFilter>()->primitive = "Cube";
    auto* drawn = object->AddComponent<MeshRenderer>();
    drawn->SetSharedMaterial(materials.back().get());
    // One coordinate for the whole block replaces the spread of the cube's own coordinates, so
    // each face shows a single colour.
    drawn->SetInstanceUv(block.uv);
  }
  Frames(2);
  ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  // Half a unit towards the camera from the centre is the middle of the block's front face.
  for (const auto& block : blocks) ExpectColor(PixelAt(block.at - glm::vec3(0, 0, 0.5f)), block.seen, "block");
  EXPECT_EQ(renderer->GetStats().drawCalls, 1);
}

}  // namespace
}  // namespace Engine
