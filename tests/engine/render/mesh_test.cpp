/*
 * Checks what meshes contain rather than how they are drawn: the bounds and winding of the
 * built-in primitives, the reshaping of a skinned door, the refusal of faulty vertex data, and the
 * placing of text around its anchor. Most tests walk a table of cases and compare the mesh's
 * bounds with worked-out numbers. Component fields are set directly, and the next request for the
 * mesh must reflect them. Refusals are read back through the log.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

class MeshTest : public Testing::WorldTest {};

TEST_F(MeshTest, PrimitivesHaveTheirUnitSizesAndOneWinding) {
  struct Case {
    const char* name;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"HexPrism", {-0.5f, -0.5f, -0.433f}, {0.5f, 0.5f, 0.433f}},
      {"Plane", {-5, 0, -5}, {5, 0, 5}},
      {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
      {"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"Door", {0, 0, -0.05f}, {1, 2, 0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto type = PrimitiveFromName(c.name);
    ASSERT_TRUE(type);
    const Mesh& mesh = *GetPrimitiveMesh(*type);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.GetBoundsMin()[axis], c.min[axis], 2e-3f);
      EXPECT_NEAR(mesh.GetBoundsMax()[axis], c.max[axis], 2e-3f);
    }
    // Back-face culling relies on every triangle turning counter-clockwise around its normals.
    const auto& p = mesh.GetPositions();
    const auto& n = mesh.GetNormals();
    const auto& idx = mesh.GetIndices();
    ASSERT_GT(idx.size(), 0u);
    int wrong = 0;
    // The cross product of two edges points to the side from which the corners run
    // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives +z. A negative dot product with the
    // summed corner normals therefore means a flipped triangle. One without area gives 0 and is
    // not counted.
    for (size_t i = 0; i < idx.size(); i += 3) {
      const glm::vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
      if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) < 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(mesh.GetUvs().size(), p.size());
  }
  EXPECT_FALSE(PrimitiveFromName("cube"));
}

TEST_F(MeshTest, BlendShapeWeightMixesTheDoorOpen) {
  auto* door = GameObject::Create("Door")->AddComponent<SkinnedMeshRenderer>();
  door->primitive = "Door";
  ASSERT_EQ(door->GetSharedMesh()->GetBlendShapeIndex("open"), 0);
  struct Case {
    float weight, width;
  };
  // The "open" shape folds the 1 unit wide door to a tenth of its width at full weight.
  const Case cases[] = {{0, 1}, {50, 0.55f}, {100, 0.1f}, {25, 0.775f}};
  // The width follows 1 - 0.9 * weight / 100, so 50 gives 0.55. Going from 100 back to 25 shows
  // that each weight is applied to the original shape and not to the previous result.
  for (const Case& c : cases) {
    door->SetBlendShapeWeight(0, c.weight);
    EXPECT_EQ(door->GetBlendShapeWeight(0), c.weight);
    // The renderer asks for the mesh while collecting; a frame exercises the same path.
    Frames(1);
    RenderQueue queue;
    queue.Begin(CameraView{});
    door->Collect(queue);
    ASSERT_EQ(queue.Items().size(), 1u);
    EXPECT_NEAR(queue.Items()[0].key.mesh->GetBoundsMax().x, c.width, 1e-5f) << c.weight;
  }
  EXPECT_EQ(GetPrimitiveMesh(PrimitiveType::Door)->GetBoundsMax().x, 1);  // the shared mesh is untouched

  door->SetBlendShapeWeight(3, 10);
  EXPECT_TRUE(log.Contains("blend shape 3 does not exist"));
  EXPECT_EQ(door->GetBlendShapeWeight(3), 0);
}

TEST_F(MeshTest, MeshRefusesMismatchedData) {
  auto mesh = Asset::Make<Mesh>("Broken");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // The second triangle names vertex 9 of only three, so one triangle remains. The blend shape
  // below brings one entry for three vertices and is not added. The two warnings at the end cover
  // both.
  mesh->SetIndices({0, 1, 2, 0, 1, 9});
  EXPECT_EQ(mesh->GetTriangleCount(), 1);
  EXPECT_FALSE(mesh->AddBlendShape({"short", {{0, 0, 0}}, {}}));
  EXPECT_EQ(mesh->GetBlendShapeCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(MeshTest, TextAnchorPlacesTheBlockAroundTheOrigin) {
  auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
  text->text = "50";
  text->characterSize = 2;  // one em = 2 units
  struct Case {
    TextAnchor anchor;
    float centreX, centreY;  // of the glyph bounds, in block widths / heights from the origin
  };
  // UpperLeft puts the block's upper left corner on the origin, so its centre lies half a width to
  // the right and half a height down.
  const Case cases[] = {{TextAnchor::MiddleCenter, 0, 0},
                        {TextAnchor::UpperLeft, 0.5f, -0.5f},
                        {TextAnchor::LowerRight, -0.5f, 0.5f},
                        {TextAnchor::MiddleLeft, 0.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    text->anchor = c.anchor;
    const Mesh* mesh = text->GetMesh();
    ASSERT_NE(mesh, nullptr) << "DejaVu fonts missing";
    const glm::vec3 size = mesh->GetBoundsMax() - mesh->GetBoundsMin();
    const glm::vec3 centre = (mesh->GetBoundsMax() + mesh->GetBoundsMin()) * 0.5f;
    EXPECT_GT(size.x, 1.0f);
    EXPECT_GT(size.y, 1.0f);
    // Glyph bounds sit inside the line box, so allow a share of an em for side bearings and descent.
    EXPECT_NEAR(centre.x, c.centreX * size.x, 0.2f);
    EXPECT_NEAR(centre.y, c.centreY * size.y, 0.5f);
  }
  const int before = text->GetMesh()->GetTriangleCount();
  text->text = "50\n100";
  // Three more glyphs of two triangles each; the line break adds none.
  EXPECT_EQ(text->GetMesh()->GetTriangleCount(), before + 6);
}

}  // namespace
}  // namespace Engine
