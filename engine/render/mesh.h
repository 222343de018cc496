#pragma once
// Mesh: triangles with normals and texture coordinates, optional sub-meshes (one material each) and
// blend shapes (per-vertex offsets that a SkinnedMeshRenderer mixes in by weight).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"

namespace Engine {

struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;  ///< one per vertex, added in full at weight 100
  std::vector<glm::vec3> deltaNormals;    ///< empty or one per vertex
};

/// A range of the index list drawn with one material.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh : public Asset {
 public:
  Mesh() = default;

  /// Replaces the vertices; `normals` and `uvs` are either empty or one per position.
  void SetVertices(std::vector<glm::vec3> newPositions, std::vector<glm::vec3> newNormals = {},
                   std::vector<glm::vec2> newUvs = {});
  /// Replaces the triangles as one sub-mesh; indices past the vertex count are dropped with a warning.
  void SetIndices(std::vector<uint32_t> newIndices);
  /// Splits the index list into sub-meshes; ranges past its end are clipped.
  void SetSubMeshes(std::vector<SubMesh> ranges);
  /// Adds a blend shape; one whose delta count differs from the vertex count is refused with a warning.
  bool AddBlendShape(BlendShape shape);
  void ClearBlendShapes();
  /// Empties the mesh.
  void Clear();
  /// Copies every vertex, triangle, sub-mesh and blend shape of `other`.
  void CopyFrom(const Mesh& other);
  /// Smooth normals from the triangles.
  void RecalculateNormals();

  const std::vector<glm::vec3>& GetPositions() const { return positions; }
  const std::vector<glm::vec3>& GetNormals() const { return normals; }
  const std::vector<glm::vec2>& GetUvs() const { return uvs; }
  const std::vector<uint32_t>& GetIndices() const { return indices; }
  const std::vector<SubMesh>& GetSubMeshes() const { return subMeshes; }
  const std::vector<BlendShape>& GetBlendShapes() const { return blendShapes; }
  int GetBlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  /// The shape's index, or -1.
  int GetBlendShapeIndex(std::string_view shapeName) const;
  int GetVertexCount() const { return static_cast<int>(positions.size()); }
  int GetTriangleCount() const { return static_cast<int>(indices.size() / 3); }
  glm::vec3 GetBoundsMin() const { return boundsMin; }
  glm::vec3 GetBoundsMax() const { return boundsMax; }
  /// Changes with every change of the mesh, and no two meshes ever share one, so that whatever was made
  /// from a mesh (its GPU copy, a renderer's bounds) can tell it still holds, even where a new mesh takes
  /// the place of a destroyed one.
  uint64_t GetVersion() const { return version; }

  REFLECTED(Mesh);

 private:
  void Changed();
  static uint64_t NewVersion();

  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  std::vector<BlendShape> blendShapes;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  uint64_t version = NewVersion();
};

}  // namespace Engine
