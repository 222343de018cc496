/*
 * Checks what the renderer decides to draw, without a GPU, by reading its frame statistics,
 * instances and batches. The fixture puts a main camera at z = -20 looking along +z and asks for
 * batching to be counted in null mode. A typical test adds objects, calls Draw to run one frame,
 * and compares the counts with numbers worked out by hand. Objects removed with Destroy need
 * another frame before they are gone, so loops over cases run one between cases.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

class RendererTest : public Testing::WorldTest {
 protected:
  RendererTest() {
    // These cases read the batching through the statistics; null mode counts them only when asked.
    world->GetSubsystem<Renderer>().settings.batchWithoutGpu = true;
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 0, -20});
    camera->AddComponent<Camera>();
  }
  // Each textured material gets a texture of its own, so two of them cannot share a batch even
  // when their colours are equal. The transparency test relies on this.
  Material* NewMaterial(Color color, bool textured = false, bool transparent = false) {
    materials.push_back(Asset::Make<Material>("M"));
    Material* m = materials.back().get();
    m->color = color;
    m->transparent = transparent;
    if (textured) {
      textures.push_back(Texture::FromPixels(1, 1, {255, 0, 0, 255}));
      m->mainTexture = textures.back().get();
    }
    return m;
  }
  MeshRenderer* Add(const char* primitive, Material* material, glm::vec3 at = glm::vec3(0)) {
    GameObject* object = GameObject::Create(primitive);
    object->GetTransform()->SetPosition(at);
    object->AddComponent<MeshFilter>()->primitive = primitive;
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  // The result refers to the renderer's own statistics, so read the numbers before drawing again:
  // a later frame may write over them.
  const FrameStats& Draw() {
    Frames(1);
    return world->GetSubsystem<Renderer>().GetStats();
  }
  static int Triangles(PrimitiveType type) { return GetPrimitiveMesh(type)->GetTriangleCount(); }

  // These own the materials and textures for the length of a test; renderers and materials are
  // handed only raw pointers to them.
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Texture>> textures;
};

TEST_F(RendererTest, EqualMeshAndStateShareOneInstancedBatch) {
  Material* red = NewMaterial({1, 0, 0, 1});
  Material* blue = NewMaterial({0, 0, 1, 1});
  Material* textured = NewMaterial({1, 1, 1, 1}, true);
  for (int i = 0; i < 10; ++i) Add("Cube", red, {0.5f * static_cast<float>(i), 0, 0});  // all in view
  // Materials that differ only in colour still draw together: the colour is per instance.
  for (int i = 0; i < 5; ++i) Add("Cube", blue);
  for (int i = 0; i < 3; ++i) Add("Sphere", red);
  for (int i = 0; i < 2; ++i) Add("Cube", textured);
  MeshRenderer* hidden = Add("Cube", red);
  hidden->SetEnabled(false);

  const FrameStats& stats = Draw();
  // The batches are 15 plain cubes in red and blue, 3 spheres, and 2 textured cubes. That makes 20
  // instances, 17 of them cubes; the disabled cube is not counted.
  EXPECT_EQ(stats.batches, 3);
  EXPECT_EQ(stats.instances, 20);
  EXPECT_EQ(stats.triangles, 17 * Triangles(PrimitiveType::Cube) + 3 * Triangles(PrimitiveType::Sphere));
  EXPECT_EQ(stats.drawCalls, 0);  // null mode

  hidden->SetEnabled(true);
  EXPECT_EQ(Draw().instances, 21);
  Destroy(hidden->GetGameObject());
  Frames(1);
  EXPECT_EQ(Draw().instances, 20);
}

TEST_F(RendererTest, AStillDrawIsKeptOnlyUntilSomethingItDependsOnChanges) {
  // Each case draws a red cube once, changes one thing and draws again: the second frame must show the
  // change, whatever the renderer kept from the first.
  const glm::vec4 green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  // The defaults describe the untouched red cube at the origin, so a case names only what its
  // change should alter.
  struct Seen {
    int instances = 1;
    int triangles = Triangles(PrimitiveType::Cube);
    glm::vec4 color{1, 0, 0, 1};
    float x = 0;
    bool textured = false;
  };
  struct Case {
    const char* name;
    std::function<void(MeshRenderer&, Material& shared)> change;
    Seen seen;
  };
  auto ownMesh = Asset::Make<Mesh>("Own");
  // Writes the cube, shifted by x, into an existing mesh. The Mesh object stays the same across
  // calls, so a renderer that compared only mesh pointers would miss the reshaping.
  const auto cubeAt = [](Mesh& mesh, float x) {
    const Mesh& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    std::vector<glm::vec3> positions = cube.GetPositions();
    for (glm::vec3& p : positions) p.x += x;
    mesh.SetVertices(positions, cube.GetNormals(), cube.GetUvs());
    mesh.SetIndices(cube.GetIndices());
  };
  const Case cases[] = {
      {"nothing", [](MeshRenderer&, Material&) {}, {}},
      {"moved",
       [](MeshRenderer& r, Material&) {
         r.GetTransform()->SetPosition({2, 0, 0});
       },
       {.x = 2}},
      {"moved out of view",
       [](MeshRenderer& r, Material&) {
         r.GetTransform()->SetPosition({200, 0, 0});
       },
       {.instances = 0}},
      {"its parent moved",
       [this](MeshRenderer& r, Material&) {
         Transform* parent = GameObject::Create("Parent")->GetTransform();
         r.GetTransform()->SetParent(parent);
         // Draws once under the parent while it is still at the origin. The move after it then
         // touches only the parent, and the child's own transform gives no hint of the change.
         Frames(1);
         parent->SetPosition({3, 0, 0});
       },
       {.x = 3}},
      {"the camera turned away",
       [](MeshRenderer&, Material&) {
         // Half a turn about y, which leaves the cube behind the camera.
         Camera::GetMain()->GetTransform()->SetRotation(glm::quat(glm::vec3(0.0f, 3.14159f, 0.0f)));
       },
       {.instances = 0}},
      {"another mesh",
       [](MeshRenderer& r, Material&) { r.GetGameObject()->GetComponent<MeshFilter>()->primitive = "Sphere"; },
       {.triangles = Triangles(PrimitiveType::Sphere)}},
      {"its mesh reshaped out of view",
       [&, this](MeshRenderer& r, Material&) {
         cubeAt(*ownMesh, 0);
         r.GetGameObject()->GetComponent<MeshFilter>()->mesh = ownMesh.get();
         // The mesh must be drawn once in view, so that the second cubeAt changes data the
         // renderer has already used.
         Frames(1);
         cubeAt(*ownMesh, 300);
       },
       {.instances = 0}},
      {"its material's colour written",
       [&](MeshRenderer&, Material& shared) {
         // Written straight into the material the renderer already points to; no setter on the
         // renderer is called.
         shared.color = {0, 1, 0, 1};
       },
       {.color = green}},
      {"an instance colour",
       [&](MeshRenderer& r, Material&) {
         // The instance colour is expected to win over the material's red.
         r.SetInstanceColor({0, 0, 1, 1});
       },
       {.color = blue}},
      {"a textured material",
       [&](MeshRenderer& r, Material&) {
         r.SetSharedMaterial(NewMaterial({0, 1, 0, 1}, true));
       },
       {.color = green, .textured = true}},
      {"switched off", [](MeshRenderer& r, Material&) { r.SetEnabled(false); }, {.instances = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material* shared = NewMaterial({1, 0, 0, 1});
    MeshRenderer* cube = Add("Cube", shared);
    // The first draw gives the renderer something to keep; without it the second frame could not
    // be stale.
    ASSERT_EQ(Draw().instances, 1);
    c.change(*cube, *shared);
    const FrameStats& stats = Draw();
    EXPECT_EQ(stats.instances, c.seen.instances);
    // With nothing drawn there is no first instance or batch to look at.
    if (c.seen.instances > 0) {
      const Renderer& renderer = world->GetSubsystem<Renderer>();
      EXPECT_EQ(stats.triangles, c.seen.triangles);
      EXPECT_EQ(renderer.GetInstances()[0].color, c.seen.color);
      EXPECT_FLOAT_EQ(renderer.GetInstances()[0].model[3].x, c.seen.x);
      EXPECT_EQ(renderer.GetBatches()[0].key.texture != nullptr, c.seen.textured);
    }
    Destroy(cube->GetGameObject());
    // The identity rotation, w first, undoes the case that turned the camera, so that the next
    // cube is in view again.
    Camera::GetMain()->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    Frames(1);
  }
}

TEST_F(RendererTest, TransparentDrawsAreSortedBackToFrontAndMergeOnlyWhenAdjacent) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> textureAndDepth;  // which of two transparent materials, z
    int batches;
  };
  // A larger z is farther from the camera and is drawn first. In the last case the order is z =
  // 10, 5, 0 with materials 0, 1, 0. The two draws of material 0 are not neighbours, so three
  // batches remain. In the second case the order is 1, 1, 0, 0, which gives two.
  const Case cases[] = {
      {"same material near and far", {{0, 0}, {0, 5}, {0, 10}}, 1},
      {"two materials not interleaved", {{0, 0}, {0, 1}, {1, 8}, {1, 9}}, 2},
      {"interleaved by depth", {{0, 0}, {1, 5}, {0, 10}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both look the same but carry different textures, which is what keeps them in separate
    // batches.
    Material* kinds[2] = {NewMaterial({1, 1, 1, 0.5f}, true, true), NewMaterial({1, 1, 1, 0.5f}, true, true)};
    std::vector<MeshRenderer*> added;
    for (auto [kind, z] : c.textureAndDepth) added.push_back(Add("Quad", kinds[kind], {0, 0, z}));
    EXPECT_EQ(Draw().batches, c.batches);
    for (MeshRenderer* r : added) Destroy(r->GetGameObject());
    Frames(1);
  }
}

TEST_F(RendererTest, LabelsOfOneFontShareOneBatchAfterTheOtherBlendedDraws) {
  // Labels at three depths with blended quads between them: sorted with the quads, each label would be
  // a draw of its own and would split the quads' batch too.
  Material* glass = NewMaterial({1, 1, 1, 0.5f}, true, true);
  Add("Quad", glass, {0, 0, 2});
  Add("Quad", glass, {0, 0, 7});
  int glyphs = 0;
  const struct {
    const char* text;
    float z;
    bool bold;
  } labels[] = {{"12", 0, true}, {"+5", 5, true}, {"x 2", 10, true}, {"ok", 4, false}};
  for (const auto& label : labels) {
    auto* text = GameObject::Create(label.text)->AddComponent<TextMesh>();
    text->text = label.text;
    text->bold = label.bold;
    text->GetTransform()->SetPosition({0, 0, label.z});
    ASSERT_NE(text->GetMesh(), nullptr) << "no font";
    // A glyph is a quad of two triangles, so half the triangle count is the number of glyphs.
    glyphs += text->GetMesh()->GetTriangleCount() / 2;
  }
  const FrameStats& stats = Draw();
  EXPECT_EQ(stats.batches, 3) << "the quads, then one batch per font";
  EXPECT_EQ(stats.instances, 2 + glyphs) << "one instance per glyph";
  EXPECT_EQ(stats.triangles, 2 * Triangles(PrimitiveType::Quad) + 2 * glyphs);
}

TEST_F(RendererTest, MeshesWhollyOutsideTheViewAreNotDrawn) {
  // The camera stands at z = -20 looking along +z.
  Material* plain = NewMaterial({1, 1, 1, 1});
  // The last two cases tell a test of the bounds from a test of the centre. The cube at x = 30,
  // scaled by 58, spans 1 to 59, so its near end is in view though its centre is not. The one at z
  // = -20, scaled by 30, spans -35 to -5 and so encloses the camera.
  const struct {
    const char* name;
    glm::vec3 at;
    glm::vec3 scale;
    int drawn;
  } cases[] = {
      {"ahead", {0, 0, 0}, {1, 1, 1}, 1},
      {"behind the camera", {0, 0, -25}, {1, 1, 1}, 0},
      {"far off to the side", {200, 0, 0}, {1, 1, 1}, 0},
      {"beyond the far plane", {0, 0, 5000}, {1, 1, 1}, 0},
      {"its centre off to the side, its end in view", {30, 0, 0}, {58, 1, 1}, 1},
      {"reaching from behind the camera into the view", {0, 0, -20}, {1, 1, 30}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer* renderer = Add("Cube", plain, c.at);
    renderer->GetTransform()->SetLocalScale(c.scale);
    EXPECT_EQ(Draw().instances, c.drawn);
    Destroy(renderer->GetGameObject());
    Frames(1);
  }
}

TEST_F(RendererTest, SpritesAndParticlesBatchPerTextureAndSystem) {
  auto dot = Texture::FromPixels(1, 1, {255, 255, 255, 255});
  for (int i = 0; i < 4; ++i) {
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = dot.get();
    // Turning towards the camera alternates between sprites and must not split their batch: the
    // four share a texture.
    sprite->faceCamera = i % 2 == 0;
  }
  auto* effect = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
  effect->GetTransform()->SetPosition({0, 0, 30});
  effect->rateOverTime = 0;
  effect->bursts = {{.time = 0, .count = 25}};
  effect->Stop(true);
  effect->Play();
  const FrameStats& stats = Draw();
  // 4 sprites and 25 particles, in one batch for the texture and one for the system.
  EXPECT_EQ(stats.instances, 29);
  EXPECT_EQ(stats.batches, 2);
}

TEST_F(RendererTest, OnlyRenderersThatCastShadowsGetOneAndOnlyAboveTheGround) {
  Material* white = NewMaterial(Color::White());
  Add("Cube", white, {0, 1, 0})->castShadows = true;
  Add("Cube", white, {3, 1, 0})->castShadows = true;
  Add("Cube", white, {0, -5, 0})->castShadows = true;  // fallen through the road
  Add("Cube", white, {6, 1, 0});
  Renderer& renderer = world->GetSubsystem<Renderer>();
  // Of the four cubes, one lies below the ground and one never asked for a shadow.
  EXPECT_EQ(Draw().shadows, 2);
  renderer.settings.shadows.enabled = false;
  EXPECT_EQ(Draw().shadows, 0);
}

TEST_F(RendererTest, NullModeRunsOverlaysWithoutGpuAndRefusesScreenshots) {
  Renderer& renderer = world->GetSubsystem<Renderer>();
  std::vector<int> calls;
  // Added first but with order 10, so it must run after the pass added below with the default
  // order. Both passes record a negative number if they are given a GPU, so the comparison of
  // calls checks that as well.
  const int late = renderer.AddOverlayPass([&](const RenderContext& c) { calls.push_back(c.gpu ? -2 : 2); }, 10);
  renderer.AddOverlayPass([&](const RenderContext& c) {
    EXPECT_EQ(c.viewSize, glm::ivec2(540, 960));
    calls.push_back(c.gpu ? -1 : 1);
  });
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  renderer.RemoveOverlayPass(late);
  Frames(1);
  // Only the remaining pass adds to the list in the second frame.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));

  EXPECT_FALSE(renderer.IsGpu());
  EXPECT_EQ(renderer.GetTextureHandle(*Texture::White()), 0u);
  EXPECT_FALSE(renderer.SaveScreenshot("/tmp/never-written.png"));
  EXPECT_TRUE(log.Contains("null mode"));
}

TEST_F(RendererTest, DrawsNothingWithoutACameraAndSaysSoOnce) {
  Destroy(Camera::GetMain()->GetGameObject());
  Add("Cube", NewMaterial(Color::White()));
  Frames(3);
  EXPECT_EQ(world->GetSubsystem<Renderer>().GetStats().instances, 0);
  // Three frames ran without a camera, but the warning is not repeated for each of them.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no camera"));
}

}  // namespace
}  // namespace Engine
