// Meshes from glTF files: the game's generated models survive a write and a read unchanged, the
// handedness change keeps faces facing out, and broken files are refused with the file named.

#include "engine/render/gltf_mesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "engine/content/content.h"
#include "tests/support/test_world.h"
#include "tools/meshgen/mesh_shapes.h"

namespace Engine {
namespace {

class GltfMeshTest : public Testing::WorldTest {
 protected:
  // The prefix keeps these files apart from those of other tests in the shared temporary
  // directory.
  std::string TempFile(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / ("gltf_mesh_test_" + name)).string();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a test loads the file. An existing file is overwritten.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

// Every triangle's winding must agree with its vertex normals, or back-face culling hides the model.
void ExpectFacesOutward(const Mesh& mesh) {
  const auto& p = mesh.GetPositions();
  const auto& n = mesh.GetNormals();
  const auto& idx = mesh.GetIndices();
  int inward = 0;
  // The bound i + 2 leaves out an incomplete last triangle instead of reading past the indices.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    // The cross product of two edges gives the direction the winding faces. Swapping two corners
    // flips its sign, which is how a mirrored mesh with unchanged winding is caught.
    const glm::vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
    // The three normals are summed because on a smooth surface no single one need match the flat
    // face. A triangle without area gives 0 and is not counted.
    if (glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) < 0) ++inward;
  }
  EXPECT_EQ(inward, 0) << mesh.GetName();
}

struct ShapeCase {
  const char* file;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  std::unique_ptr<Mesh> (*make)();
  size_t subMeshes;
};

class GltfShapes : public GltfMeshTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(GltfShapes, GeneratedModelReadsBackAsWritten) {
  const ShapeCase& c = GetParam();
  const std::unique_ptr<Mesh> made = c.make();
  // Checked before saving, so that a badly wound generated model is not mistaken for a fault in
  // writing or reading.
  ExpectFacesOutward(*made);
  ASSERT_EQ(made->GetSubMeshes().size(), c.subMeshes);
  const std::string path = TempFile(c.file);
  ASSERT_TRUE(SaveGltfMesh(*made, path));

  const std::unique_ptr<Mesh> read = LoadGltfMesh(path);
  ASSERT_NE(read, nullptr);
  // Must stop the test on a mismatch, since the loop over the vertices indexes both meshes with
  // the count of the first.
  ASSERT_EQ(read->GetVertexCount(), made->GetVertexCount());
  // Indices must match exactly, order included: whatever saving does to the winding for glTF's
  // handedness, loading has to undo.
  EXPECT_EQ(read->GetIndices(), made->GetIndices());
  ASSERT_EQ(read->GetSubMeshes().size(), c.subMeshes);
  for (size_t s = 0; s < c.subMeshes; ++s) {
    // The ranges matter as well as their number, because they decide which triangles belong to
    // which submesh.
    EXPECT_EQ(read->GetSubMeshes()[s].firstIndex, made->GetSubMeshes()[s].firstIndex);
    EXPECT_EQ(read->GetSubMeshes()[s].indexCount, made->GetSubMeshes()[s].indexCount);
  }
  for (int i = 0; i < made->GetVertexCount(); ++i) {
    // Asserting ends the test at the first bad vertex instead of printing a failure for each one.
    ASSERT_LT(glm::length(read->GetPositions()[i] - made->GetPositions()[i]), 1e-6f) << "vertex " << i;
    ASSERT_LT(glm::length(read->GetNormals()[i] - made->GetNormals()[i]), 1e-6f) << "normal " << i;
    ASSERT_LT(glm::length(read->GetUvs()[i] - made->GetUvs()[i]), 1e-6f) << "uv " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, GltfShapes,
                         ::testing::Values(ShapeCase{"rounded_box.gltf", [] { return MeshGen::RoundedBox(); }, 1},
                                           ShapeCase{"barrel.glb", [] { return MeshGen::BarrelWithMuzzleRing(); }, 2},
                                           ShapeCase{"toothed_disc.gltf", [] { return MeshGen::ToothedDisc(); }, 2}),
                         [](const auto& param) {
                           // Test names may not contain a dot, so the extension is cut off:
                           // "barrel.glb" becomes "barrel". Two cases that differ only in
                           // extension would therefore clash.
                           std::string name = param.param.file;
                           return name.substr(0, name.find('.'));
                         });

// A hand-written file as another tool would export it (right-handed, counter-clockwise, no normals,
// 16-bit indices): the triangle comes in mirrored in x, still facing the same way, with normals made.
TEST_F(GltfMeshTest, ForeignFileIsMirroredIntoOurHandednessAndGetsNormals) {
  // Positions (0,0,0) (1,0,0) (0,1,0): counter-clockwise seen from +z in glTF, so it faces +z.
  const std::string path = TempFile("triangle.gltf");
  // The buffer holds three positions of three 4-byte floats, 36 bytes, then three 2-byte indices,
  // 6 bytes; the last 2 of the 44 bytes belong to no view.
  Write(path, R"({"asset": {"version": "2.0"},
    "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}]})");
  const std::unique_ptr<Mesh> mesh = LoadGltfMesh(path);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->GetTriangleCount(), 1);
  // The file has (1, 0, 0) here: x is negated while the vertex keeps its place in the list.
  EXPECT_EQ(mesh->GetPositions()[1], glm::vec3(-1, 0, 0));
  // Mirroring x alone would reverse the winding, and a normal made from that would point to -z.
  EXPECT_NEAR(mesh->GetNormals()[0].z, 1.0f, 1e-5f) << "still facing +z after the mirror";
  ExpectFacesOutward(*mesh);
}

TEST_F(GltfMeshTest, UnusableFilesAreRefusedWithTheFileNamed) {
  const struct {
    const char* name;
    const char* text;  ///< null: no file at all
    // A part of the message that must be logged, so that each file is refused for its own reason.
    // The overrun case, for one, asks for three positions, 36 bytes, from a buffer of 12.
    const char* said;
  } cases[] = {
      {"missing.gltf", nullptr, "missing.gltf"},
      {"garbage.gltf", "not json at all {", "could not be read"},
      {"empty.gltf", R"({"asset": {"version": "2.0"}})", "holds no triangles"},
      {"overrun.gltf", R"({"asset": {"version": "2.0"},
        "buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],
        "bufferViews": [{"buffer": 0, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [0,0,0]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})",
       "reaches past its buffer"},
  };
  for (const auto& c : cases) {
    const std::string path = TempFile(c.name);
    // A file left by an earlier run would otherwise be found by the case that expects none.
    std::filesystem::remove(path);
    if (c.text) Write(path, c.text);
    // Without this, a message from the case before could satisfy the checks below.
    log.Clear();
    EXPECT_EQ(LoadGltfMesh(path), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(path)) << c.name;
    EXPECT_TRUE(log.Contains(c.said)) << c.name;
  }
}

// Content names a mesh file like any asset; one that is missing is a content problem, not a crash.
TEST_F(GltfMeshTest, ContentLoadsMeshFilesByPathAndReportsMissingOnes) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "gltf_mesh_test_assets";
  // The subdirectory has to exist before the mesh is saved into it.
  std::filesystem::create_directories(dir / "models");
  ASSERT_TRUE(SaveGltfMesh(*MeshGen::ToothedDisc(), (dir / "models" / "disc.gltf").string()));
  // Asset paths are relative to this root, so the loads below name only "models/..." and the log
  // is searched for that same short path.
  Content content(dir.string());
  Mesh* disc = content.LoadAsset<Mesh>("models/disc.gltf");
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->GetSubMeshes().size(), 2u);
  EXPECT_EQ(content.LoadAsset<Mesh>("models/gone.gltf"), nullptr);
  EXPECT_TRUE(log.Contains("models/gone.gltf"));
}

}  // namespace
}  // namespace Engine
