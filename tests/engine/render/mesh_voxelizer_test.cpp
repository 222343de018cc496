// Cutting meshes into blocks: which cells are filled, which are outer and which filler, and which
// spot of the model's texture each outer block shows.

#include "engine/render/mesh_voxelizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/gltf_mesh.h"
#include "engine/render/primitive_mesh.h"
#include "tests/support/test_world.h"
#include "tools/meshgen/mesh_shapes.h"

namespace Engine {
namespace {

using VoxelizerTest = Testing::WorldTest;

TEST_F(VoxelizerTest, CellCountsOfAUnitCube) {
  const struct {
    float cell;
    size_t outer, center;
  } cases[] = {{1.0f, 1, 0}, {0.5f, 8, 0}, {1.0f / 3, 26, 1}, {0.25f, 56, 8}, {0.2f, 98, 27}};
  for (const auto& c : cases) {
    const VoxelizedMesh v = VoxelizeMesh(*GetPrimitiveMesh(PrimitiveType::Cube), c.cell);
    EXPECT_EQ(v.outerPositions.size(), c.outer) << "cell " << c.cell;
    EXPECT_EQ(v.centerPositions.size(), c.center) << "cell " << c.cell;
    EXPECT_EQ(v.outerUvs.size(), v.outerPositions.size());
    EXPECT_EQ(v.outerSubMeshes.size(), v.outerPositions.size());
  }
}

TEST_F(VoxelizerTest, OuterBlocksTakeTheTextureSpotOfTheNearestSurface) {
  // The cube's faces each carry the whole texture: a block at a face's corner sits at its corner of the
  // picture, one at the middle of a 3 x 3 face at its middle.
  const VoxelizedMesh v = VoxelizeMesh(*GetPrimitiveMesh(PrimitiveType::Cube), 1.0f / 3);
  int checked = 0;
  for (size_t i = 0; i < v.outerPositions.size(); ++i) {
    const glm::vec3 p = v.outerPositions[i];
    const int axesOnSurface = (std::abs(p.x) > 0.3f) + (std::abs(p.y) > 0.3f) + (std::abs(p.z) > 0.3f);
    if (axesOnSurface != 1) continue;  // face centres only: corners and edges touch several faces
    ++checked;
    EXPECT_NEAR(v.outerUvs[i].x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.outerUvs[i].y, 0.5f, 1e-4f);
  }
  EXPECT_EQ(checked, 6);
}

TEST_F(VoxelizerTest, BlocksRememberWhichSubMeshTheyCameFrom) {
  // The barrel's ring (sub-mesh 1) stands out past the barrel near the muzzle: blocks there are ring.
  const std::unique_ptr<Mesh> barrel = MeshGen::BarrelWithMuzzleRing();
  const VoxelizedMesh v = VoxelizeMesh(*barrel, 0.1f);
  ASSERT_FALSE(v.outerPositions.empty());
  int ring = 0, body = 0;
  for (size_t i = 0; i < v.outerPositions.size(); ++i) {
    const glm::vec3 p = v.outerPositions[i];
    const float radius = std::hypot(p.x, p.y);
    if (radius > 0.6f) {
      ++ring;
      EXPECT_EQ(v.outerSubMeshes[i], 1) << "block at radius " << radius;
    } else if (p.z < 0.0f) {
      ++body;
      EXPECT_EQ(v.outerSubMeshes[i], 0) << "block at z " << p.z;
    }
  }
  EXPECT_GT(ring, 0);
  EXPECT_GT(body, 0);
  EXPECT_FALSE(v.centerPositions.empty()) << "a 1-wide barrel in 0.1 cells has an inside";
}

TEST_F(VoxelizerTest, AGltfModelFromFileCutsIntoASymmetricWall) {
  const std::string path = (std::filesystem::path(testing::TempDir()) / "voxelizer_box.gltf").string();
  ASSERT_TRUE(SaveGltfMesh(*MeshGen::RoundedBox(0.25f), path));
  const std::unique_ptr<Mesh> box = LoadGltfMesh(path);
  ASSERT_NE(box, nullptr);
  const VoxelizedMesh v = VoxelizeMesh(*box, 0.125f);
  // 8 x 8 x 8 cells; rounding takes the 8 corner cells off, no more.
  EXPECT_EQ(v.outerPositions.size() + v.centerPositions.size(), 512u - 8u);
  EXPECT_EQ(v.centerPositions.size(), 216u);
  for (const glm::vec3& p : v.outerPositions) {
    const auto mirrored = std::find_if(v.outerPositions.begin(), v.outerPositions.end(), [&](const glm::vec3& q) {
      return glm::length(q - glm::vec3(-p.x, p.y, p.z)) < 1e-4f;
    });
    EXPECT_NE(mirrored, v.outerPositions.end()) << "no mirror of " << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST_F(VoxelizerTest, RefusesSizesThatMakeNoGridOrOneTooLarge) {
  for (const float cell : {0.0f, -1.0f, 0.001f}) {
    log.Clear();
    const VoxelizedMesh v = VoxelizeMesh(*GetPrimitiveMesh(PrimitiveType::Cube), cell);
    EXPECT_TRUE(v.outerPositions.empty() && v.centerPositions.empty()) << cell;
    EXPECT_TRUE(log.Contains("Cube")) << "the warning names the mesh, cell " << cell;
  }
}

}  // namespace
}  // namespace Engine
