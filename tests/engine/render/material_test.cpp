/*
 * Checks how a renderer settles on the material and colour it draws with. Several renderers can
 * share one material; asking one for its own material gives it a private copy, while an instance
 * colour changes only its tint and leaves the material shared. The tests change one side, shared
 * or own, and look at what the other draws. The last test runs whole frames, because the texture
 * offset advances as the material is drawn.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

class MaterialTest : public Testing::WorldTest {
 protected:
  // The material may be null, which leaves the renderer to fall back on the default one.
  MeshRenderer* MakeRenderer(Material* material) {
    GameObject* object = GameObject::Create("Cube");
    object->AddComponent<MeshFilter>()->primitive = "Cube";
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }
  // Each test gets a new fixture and so a fresh material, starting out white; changes made in one
  // test do not reach the next.
  std::unique_ptr<Material> shared = Asset::Make<Material>("Barrel");
};

TEST_F(MaterialTest, OwnMaterialTintsOnlyItsRenderer) {
  MeshRenderer* first = MakeRenderer(shared.get());
  MeshRenderer* second = MakeRenderer(shared.get());
  EXPECT_FALSE(first->HasOwnMaterial());

  // This call is what makes the copy. Code that only wants to read should use GetSharedMaterial or
  // GetDrawnMaterial, which leave the renderer sharing.
  Material* own = first->GetMaterial();
  own->SetColor({1, 0, 0, 1});
  EXPECT_EQ(first->GetMaterial(), own);  // made once
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(first->GetSharedMaterial(), shared.get());
  EXPECT_EQ(shared->GetColor(), Color::White());
  EXPECT_EQ(first->GetDrawnMaterial(0), own);
  EXPECT_EQ(second->GetDrawnMaterial(0), shared.get());

  // The shared asset changes every renderer that has no copy of its own.
  shared->SetColor({0, 0, 1, 1});
  EXPECT_EQ(second->GetDrawnMaterial(0)->GetColor(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(first->GetDrawnMaterial(0)->GetColor(), (Color{1, 0, 0, 1}));

  // Assigning a shared material drops the copy even when it is the one already set, so the setter
  // must not return early on an equal pointer.
  first->SetSharedMaterial(shared.get());
  EXPECT_FALSE(first->HasOwnMaterial());
  EXPECT_EQ(first->GetDrawnMaterial(0), shared.get());
}

TEST_F(MaterialTest, InstanceColourTintsOnlyItsRendererWithoutACopy) {
  MeshRenderer* tinted = MakeRenderer(shared.get());
  MeshRenderer* plain = MakeRenderer(shared.get());
  tinted->SetInstanceColor({1, 0, 0, 1});
  EXPECT_FALSE(tinted->HasOwnMaterial());
  EXPECT_EQ(tinted->GetDrawnMaterial(0), shared.get());
  EXPECT_EQ(tinted->GetDrawnColor(0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(plain->GetDrawnColor(0), Color::White());

  // Both go into the frame with the shared material's draw key, each in its own colour.
  RenderQueue queue;
  // The queue is begun before anything is collected into it, and both renderers add to the same
  // frame.
  queue.Begin({});
  tinted->Collect(queue);
  plain->Collect(queue);
  // Stops here on a wrong count, since the lines below index two items.
  ASSERT_EQ(queue.Items().size(), 2u);
  EXPECT_EQ(queue.Items()[0].key, queue.Items()[1].key);
  EXPECT_EQ(queue.Items()[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(queue.Items()[1].color, glm::vec4(1));

  tinted->ClearInstanceColor();
  // Changing the material after clearing shows that the drawn colour is read from it again, not
  // remembered from before the tint.
  shared->SetColor({0, 0, 1, 1});
  EXPECT_EQ(tinted->GetDrawnColor(0), (Color{0, 0, 1, 1}));
}

TEST_F(MaterialTest, OwnCopyKeepsEverySettingAndProperty) {
  shared->transparent = true;
  shared->lit = false;
  shared->emission = {0.2f, 0.3f, 0.4f, 1};
  shared->SetFloat("_Glow", 2.5f);
  const std::array<float, 2> speeds{-50, 3};
  shared->SetFloatArray("speeds", speeds);
  // Everything above is set before this call, because the copy takes the values as they are at
  // that moment.
  Material* own = MakeRenderer(shared.get())->GetMaterial();
  EXPECT_TRUE(own->transparent);
  EXPECT_FALSE(own->lit);
  EXPECT_EQ(own->emission, shared->emission);
  EXPECT_EQ(own->GetFloat("_Glow"), 2.5f);
  ASSERT_NE(own->GetFloatArray("speeds"), nullptr);
  EXPECT_EQ(*own->GetFloatArray("speeds"), (std::vector<float>{-50, 3}));
  // The copy has its own property storage, so writing to it leaves the original at 2.5.
  own->SetFloat("_Glow", 1);
  EXPECT_EQ(shared->GetFloat("_Glow"), 2.5f);
  // A missing float gives the caller's fallback, a missing array gives null.
  EXPECT_EQ(own->GetFloat("missing", 7), 7);
  EXPECT_EQ(own->GetFloatArray("missing"), nullptr);
}

TEST_F(MaterialTest, RendererWithoutMaterialCopiesTheDefault) {
  MeshRenderer* renderer = MakeRenderer(nullptr);
  Material* own = renderer->GetMaterial();
  ASSERT_NE(own, nullptr);
  own->SetColor({0, 1, 0, 1});
  // Handing out the default itself would have turned each renderer without a material green.
  EXPECT_EQ(DefaultMaterial().color, Color::White());
}

TEST_F(MaterialTest, ScrollSpeedPropertyMovesTheTextureOffsetInGameTime) {
  // The belt writes its speed into the first element of a float array each frame.
  const std::string property = "Vector1_75441671a1b44d65af2b71aca261114d";
  // The name is only a key: it must be the same string here and in SetFloatArray, or the speed is
  // not found.
  shared->scrollSpeedProperty = property;
  shared->scrollSpeedScale = 0.01f;
  shared->scrollDirection = {0, 1};
  const std::array<float, 1> speed{-20};
  shared->SetFloatArray(property, speed);
  // Both a renderer using the material and a camera are needed for it to be drawn at all.
  MakeRenderer(shared.get());
  GameObject::Create("Camera")->AddComponent<Camera>();
  // The offset moves as the material is drawn, which null mode does only when asked to batch.
  world->GetSubsystem<Renderer>().settings.batchWithoutGpu = true;
  Frames(30, 1.0f / 60.0f);  // 0.5 s, but the first frame's delta is the one before it started
  const float moved = shared->GetEffectiveTextureOffset().y;
  // -20 * 0.01 * ~0.5 s = -0.1, kept inside one texture width.
  EXPECT_NEAR(moved, 0.9f, 0.01f);

  const std::array<float, 1> stopped{0};
  shared->SetFloatArray(property, stopped);
  Frames(10, 1.0f / 60.0f);
  // The offset is summed up frame by frame, so at speed 0 it stays where it is. Computed as speed
  // times total time, it would jump back to 0.
  EXPECT_FLOAT_EQ(shared->GetEffectiveTextureOffset().y, moved);
}

}  // namespace
}  // namespace Engine
