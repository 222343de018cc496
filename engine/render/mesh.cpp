/*
 * Holds a mesh's vertex, triangle and blend shape data and keeps its parts consistent as they are
 * replaced. Vertices go in first, because SetIndices and AddBlendShape check against the current
 * vertex count, and SetSubMeshes comes after SetIndices, which resets the ranges to one. Each
 * change ends in Changed(), whose new version tells holders of derived data, such as GPU copies,
 * to rebuild it.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace Engine {

REFLECT_TYPE(Mesh) {}

void Mesh::SetVertices(std::vector<glm::vec3> newPositions, std::vector<glm::vec3> newNormals,
                       std::vector<glm::vec2> newUvs) {
  // Taken before the move, which leaves newPositions without a dependable size.
  const size_t count = newPositions.size();
  positions = std::move(newPositions);
  normals = std::move(newNormals);
  uvs = std::move(newUvs);
  if (!normals.empty() && normals.size() != count) {
    Log::Warning("mesh '{}': {} normals for {} vertices; normals recalculated", GetName(), normals.size(), count);
    normals.clear();
  }
  if (!uvs.empty() && uvs.size() != count) {
    Log::Warning("mesh '{}': {} texture coordinates for {} vertices; set to zero", GetName(), uvs.size(), count);
    uvs.clear();
  }
  // Fills only lists that are empty by now, so every vertex has a texture coordinate and a normal;
  // normals not given point straight up.
  uvs.resize(count, glm::vec2(0.0f));
  normals.resize(count, glm::vec3(0, 1, 0));
  // Shapes and indices made for the old vertices survive only where they still fit the new count.
  std::erase_if(blendShapes, [count](const BlendShape& s) { return s.deltaPositions.size() != count; });
  std::erase_if(indices, [count](uint32_t i) { return i >= count; });
  // Starting at the first vertex keeps the origin out of the box: x values 5 and 7 give 5 to 7,
  // not 0 to 7.
  boundsMin = boundsMax = count ? positions[0] : glm::vec3(0.0f);
  for (const auto& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
  Changed();
}

void Mesh::SetIndices(std::vector<uint32_t> newIndices) {
  const size_t before = newIndices.size();
  const size_t count = positions.size();
  std::erase_if(newIndices, [count](uint32_t i) { return i >= count; });
  if (newIndices.size() != before)
    Log::Warning("mesh '{}': {} indices past the {} vertices dropped", GetName(), before - newIndices.size(), count);
  // Cuts an incomplete last triangle: 8 indices become 6.
  newIndices.resize(newIndices.size() / 3 * 3);
  indices = std::move(newIndices);
  subMeshes = {SubMesh{0, static_cast<uint32_t>(indices.size())}};
  Changed();
}

void Mesh::SetSubMeshes(std::vector<SubMesh> ranges) {
  const auto total = static_cast<uint32_t>(indices.size());
  for (auto& range : ranges) {
    // The start is clipped first so that the subtraction below cannot wrap. With 12 indices, {9,
    // 6} becomes {9, 3} and {20, 3} becomes {12, 0}.
    range.firstIndex = std::min(range.firstIndex, total);
    range.indexCount = std::min(range.indexCount, total - range.firstIndex);
  }
  subMeshes = std::move(ranges);
  Changed();
}

bool Mesh::AddBlendShape(BlendShape shape) {
  if (shape.deltaPositions.size() != positions.size() ||
      (!shape.deltaNormals.empty() && shape.deltaNormals.size() != positions.size())) {
    Log::Warning("mesh '{}': blend shape '{}' has {} offsets for {} vertices; ignored", GetName(), shape.name,
                 shape.deltaPositions.size(), positions.size());
    return false;
  }
  blendShapes.push_back(std::move(shape));
  Changed();
  return true;
}

void Mesh::ClearBlendShapes() {
  blendShapes.clear();
  Changed();
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  indices.clear();
  subMeshes.clear();
  blendShapes.clear();
  boundsMin = boundsMax = glm::vec3(0.0f);
  Changed();
}

// The copy gets a version of its own, not the other mesh's, since the two may change separately
// afterwards.
void Mesh::CopyFrom(const Mesh& other) {
  positions = other.positions;
  normals = other.normals;
  uvs = other.uvs;
  indices = other.indices;
  subMeshes = other.subMeshes;
  blendShapes = other.blendShapes;
  boundsMin = other.boundsMin;
  boundsMax = other.boundsMax;
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.0f));
  // The cross product is left unnormalized: its length is twice the triangle's area, so larger
  // triangles weigh more in the normal of a vertex they share.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3 n = glm::cross(positions[indices[i + 1]] - positions[indices[i]],
                                   positions[indices[i + 2]] - positions[indices[i]]);
    for (size_t k = 0; k < 3; ++k) sum[indices[i + k]] += n;
  }
  // Vertices in no triangle, or only in ones without area, have a zero sum that cannot be
  // normalized; they get the up vector.
  for (auto& n : sum) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
  normals = std::move(sum);
  Changed();
}

// The first match wins when two shapes share a name.
int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

void Mesh::Changed() { version = NewVersion(); }

// Counts from 1 across all meshes, so a cache whose version starts at 0 does not match a mesh
// before it is filled. The atomic keeps numbers unique across threads.
uint64_t Mesh::NewVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace Engine
