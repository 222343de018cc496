/*
 * Turns a triangle mesh into lists of cube centres by way of a flat grid of filled flags. One pass
 * sends a ray along each row of cells and fills those with an odd number of surface crossings
 * before them. A second pass walks the cells around each triangle, fills those the surface comes
 * close to and remembers the nearest triangle found with its weights. The final loop reads both
 * results to split filled cells into outer and inner ones, so it has to run last. The per-cell
 * arrays share one index, with x running fastest.
 */
#include "engine/render/mesh_voxelizer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/log.h"

namespace Engine {

namespace {

struct Triangle {
  glm::vec3 a, b, c;
  glm::vec2 uvA, uvB, uvC;
  int subMesh;
};

// The point of the triangle closest to `p`, as barycentric weights of a, b and c.
glm::vec3 ClosestBarycentric(const Triangle& t, const glm::vec3& p) {
  // The corner and edge regions are tested in turn and the face comes last. Later tests rely on
  // the earlier ones having failed, so the order has to stay.
  const glm::vec3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
  const glm::vec3 bp = p - t.b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    // d1 and d3 measure p along ab from a and from b, so their difference is the squared length of
    // ab. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0), d1 = 4 and d3 = -12, so v =
    // 4/16 = 0.25 and the closest point is (1,0,0).
    const float v = d1 / (d1 - d3);
    return {1 - v, v, 0};
  }
  const glm::vec3 cp = p - t.c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const float w = d2 / (d2 - d6);
    return {1 - w, 0, w};
  }
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return {0, 1 - w, w};
  }
  // va, vb and vc are in proportion to the weights of a, b and c; dividing by their sum makes the
  // weights add up to 1.
  const float denom = 1 / (va + vb + vc);
  const float v = vb * denom, w = vc * denom;
  return {1 - v - w, v, w};
}

// Where a ray from `origin` along +x crosses the triangle, if it does.
bool CrossX(const Triangle& t, const glm::vec3& origin, float& x) {
  // A ray tilted off the axis by a hair keeps shared edges and vertices of a grid-aligned mesh from
  // being counted twice or not at all.
  const glm::vec3 dir = glm::normalize(glm::vec3(1.0f, 1.37e-4f, 2.11e-4f));
  const glm::vec3 e1 = t.b - t.a, e2 = t.c - t.a;
  const glm::vec3 h = glm::cross(dir, e2);
  const float det = glm::dot(e1, h);
  // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
  // area; the division below needs it ruled out.
  if (std::abs(det) < 1e-12f) return false;
  const float inv = 1 / det;
  const glm::vec3 s = origin - t.a;
  const float u = glm::dot(s, h) * inv;
  // u and v are the weights of b and c at the hit, so it lies inside while neither is negative and
  // together they stay within 1.
  if (u < 0 || u > 1) return false;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(dir, q) * inv;
  if (v < 0 || u + v > 1) return false;
  const float along = glm::dot(e2, q) * inv;
  if (along <= 0) return false;
  x = origin.x + along * dir.x;
  return true;
}

}  // namespace

VoxelizedMesh VoxelizeMesh(const Mesh& mesh, float cellSize) {
  VoxelizedMesh result;
  // Written as a negated comparison so that a NaN size is refused too.
  if (mesh.GetTriangleCount() == 0 || !(cellSize > 0)) {
    Log::Warning("mesh '{}': cannot cut into blocks of size {} (no triangles or no size)", mesh.GetName(), cellSize);
    return result;
  }
  const glm::vec3 low = mesh.GetBoundsMin(), high = mesh.GetBoundsMax();
  const glm::vec3 extent = high - low;
  // The small slack stops rounding from adding a cell: an extent of 2.00001 at size 1 gives 2
  // cells, not 3. A flat mesh has an extent of 0 on one axis and still gets one cell there.
  const glm::ivec3 cells = glm::max(glm::ivec3(glm::ceil(extent / cellSize - 1e-4f)), glm::ivec3(1));
  // Multiplied as doubles because the int product could overflow: 2000 cells a side is already 8
  // billion.
  if (static_cast<double>(cells.x) * cells.y * cells.z > MAX_VOXELIZER_CELLS) {
    Log::Warning("mesh '{}': blocks of size {} make {} x {} x {} cells, more than {}; none made", mesh.GetName(),
                 cellSize, cells.x, cells.y, cells.z, MAX_VOXELIZER_CELLS);
    return result;
  }
  // The grid is centred on the bounds, so a mesh that is not a whole number of cells overhangs evenly.
  const glm::vec3 origin = (low + high) * 0.5f - glm::vec3(cells) * cellSize * 0.5f;
  // For bounds 0 to 2.5 and size 1 there are 3 cells, the origin is 1.25 - 1.5 = -0.25 and the
  // centres fall at 0.25, 1.25 and 2.25.
  auto centre = [&](int x, int y, int z) { return origin + (glm::vec3(x, y, z) + 0.5f) * cellSize; };
  auto index = [&](int x, int y, int z) { return (static_cast<size_t>(z) * cells.y + y) * cells.x + x; };

  std::vector<Triangle> triangles;
  const auto& positions = mesh.GetPositions();
  const auto& uvs = mesh.GetUvs();
  const auto& indices = mesh.GetIndices();
  const auto& subMeshes = mesh.GetSubMeshes();
  for (size_t s = 0; s < subMeshes.size(); ++s)
    for (uint32_t i = subMeshes[s].firstIndex; i + 2 < subMeshes[s].firstIndex + subMeshes[s].indexCount; i += 3) {
      const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      triangles.push_back({positions[a], positions[b], positions[c], uvs[a], uvs[b], uvs[c], static_cast<int>(s)});
    }

  const size_t total = static_cast<size_t>(cells.x) * cells.y * cells.z;
  std::vector<uint8_t> filled(total, 0);
  // Inside: an odd number of surface crossings to the cell's left along its row.
  std::vector<float> crossings;
  for (int z = 0; z < cells.z; ++z)
    for (int y = 0; y < cells.y; ++y) {
      crossings.clear();
      // Starting left of the bounds puts the whole mesh ahead of the ray, so one list of crossings
      // serves the entire row.
      const glm::vec3 start(low.x - 1.0f, centre(0, y, z).y, centre(0, y, z).z);
      for (const Triangle& t : triangles) {
        float x;
        if (CrossX(t, start, x)) crossings.push_back(x);
      }
      std::sort(crossings.begin(), crossings.end());
      for (int x = 0; x < cells.x; ++x) {
        const float cx = centre(x, y, z).x;
        // Counts the crossings strictly left of the centre by binary search, which needs the
        // sorted list. With crossings at 1 and 4, a centre at 2.5 has one before it and is filled,
        // while 4.5 has two and stays empty.
        const auto before = std::lower_bound(crossings.begin(), crossings.end(), cx) - crossings.begin();
        if (before % 2 == 1) filled[index(x, y, z)] = 1;
      }
    }

  // Near the surface: each triangle marks the cells within half a cell of it, and keeps the nearest
  // triangle of each cell for its texture coordinate.
  std::vector<float> nearest(total, std::numeric_limits<float>::infinity());
  // -1 marks a cell that no triangle has visited yet; the output loop tests for it.
  std::vector<int32_t> nearestTriangle(total, -1);
  std::vector<glm::vec3> nearestWeights(total);
  const float reach = cellSize * 0.5f;
  auto visit = [&](size_t t, int x, int y, int z) {
    const glm::vec3 p = centre(x, y, z);
    const glm::vec3 w = ClosestBarycentric(triangles[t], p);
    const glm::vec3 onSurface = triangles[t].a * w.x + triangles[t].b * w.y + triangles[t].c * w.z;
    const float distance = glm::length(onSurface - p);
    const size_t i = index(x, y, z);
    // The nearest triangle is recorded even beyond reach, since a cell filled by the parity pass
    // needs a picture too. On a tie the earlier triangle stays.
    if (distance < nearest[i]) {
      nearest[i] = distance;
      nearestTriangle[i] = static_cast<int32_t>(t);
      nearestWeights[i] = w;
    }
    // The tolerance keeps a surface exactly half a cell away from being lost to rounding.
    if (distance <= reach + 1e-5f) filled[i] = 1;
  };
  for (size_t t = 0; t < triangles.size(); ++t) {
    const glm::vec3 tLow = glm::min(triangles[t].a, glm::min(triangles[t].b, triangles[t].c)) - reach;
    const glm::vec3 tHigh = glm::max(triangles[t].a, glm::max(triangles[t].b, triangles[t].c)) + reach;
    // With size 1 and origin 0, a triangle spanning x from 2.2 to 2.4 grows to 1.7 to 2.9 and
    // visits cells 1 and 2. Clamping keeps the grown box inside the arrays.
    const glm::ivec3 from = glm::clamp(glm::ivec3(glm::floor((tLow - origin) / cellSize)), glm::ivec3(0), cells - 1);
    const glm::ivec3 to = glm::clamp(glm::ivec3(glm::floor((tHigh - origin) / cellSize)), glm::ivec3(0), cells - 1);
    for (int z = from.z; z <= to.z; ++z)
      for (int y = from.y; y <= to.y; ++y)
        for (int x = from.x; x <= to.x; ++x) visit(t, x, y, z);
  }

  auto isFilled = [&](int x, int y, int z) {
    // Positions off the grid count as empty, so a filled cell on the grid's border is an outer
    // one. The range tests must come before the array read.
    return x >= 0 && y >= 0 && z >= 0 && x < cells.x && y < cells.y && z < cells.z && filled[index(x, y, z)];
  };
  for (int z = 0; z < cells.z; ++z)
    for (int y = 0; y < cells.y; ++y)
      for (int x = 0; x < cells.x; ++x) {
        if (!isFilled(x, y, z)) continue;
        const bool inner = isFilled(x - 1, y, z) && isFilled(x + 1, y, z) && isFilled(x, y - 1, z) &&
                           isFilled(x, y + 1, z) && isFilled(x, y, z - 1) && isFilled(x, y, z + 1);
        if (inner) {
          result.centerPositions.push_back(centre(x, y, z));
          continue;
        }
        const size_t i = index(x, y, z);
        // An outer cell deep inside a coarse mesh may lie beyond every triangle's reach.
        if (nearestTriangle[i] < 0)
          for (size_t t = 0; t < triangles.size(); ++t) visit(t, x, y, z);
        const Triangle& t = triangles[static_cast<size_t>(nearestTriangle[i])];
        const glm::vec3 w = nearestWeights[i];
        result.outerPositions.push_back(centre(x, y, z));
        // The weights that located the closest point also blend the corner coordinates. The three
        // outer lists grow together, so one index means one block in each of them.
        result.outerUvs.push_back(t.uvA * w.x + t.uvB * w.y + t.uvC * w.z);
        result.outerSubMeshes.push_back(t.subMesh);
      }
  return result;
}

}  // namespace Engine
