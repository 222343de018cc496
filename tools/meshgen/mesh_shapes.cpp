/*
 * Makes procedural meshes by feeding vertices and triangles to a Builder, which then packs them
 * into one engine mesh. Each generator adds vertices with their outward normals first, because
 * Triangle reads those normals to choose the winding. Triangles go to the part opened last, so
 * NextPart has to come between surfaces that need separate sub-meshes. Build comes last and once
 * per Builder, as it moves the vertex arrays out.
 */
#include "tools/meshgen/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace MeshGen {

namespace {

constexpr float PI = glm::pi<float>();

// Collects vertices per sub-mesh and winds every triangle counter-clockwise around its normal, as the
// renderer's back-face culling expects of every mesh.
struct Builder {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::vector<uint32_t>> parts{{}};

  uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    positions.push_back(p);
    normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0));
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // Drops triangles whose doubled area is below 1e-7, such as the halves of a Revolve quad that
    // collapse where the radius is 0.
    if (glm::dot(face, face) < 1e-14f) return;
    // A face vector pointing against the summed normals means clockwise order, so swapping two
    // corners turns it; callers may therefore pass corners in either direction.
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    parts.back().insert(parts.back().end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  void NextPart() { parts.emplace_back(); }

  // A band of revolution about z between two profile points (radius, z), each with its normal in the
  // radius-z plane.
  struct ProfilePoint {
    float radius, z;
    glm::vec2 normal;
  };
  // Lays segments + 1 columns of two vertices: the last column repeats the first position with u =
  // 1, so the texture does not run backwards across the seam. With 24 segments that is 50 vertices
  // and 24 quads.
  void Revolve(ProfilePoint from, ProfilePoint to, int segments, float v0, float v1) {
    const auto first = static_cast<uint32_t>(positions.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * PI * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), si = std::sin(a), u = static_cast<float>(s) / static_cast<float>(segments);
      for (const auto& [point, v] : {std::pair{from, v0}, std::pair{to, v1}})
        Vertex({c * point.radius, si * point.radius, point.z},
               {c * point.normal.x, si * point.normal.x, point.normal.y}, {u, v});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = first + 2 * s;
      Quad(a, a + 2, a + 3, a + 1);
    }
  }

  std::unique_ptr<Engine::Mesh> Build(const char* name) {
    auto mesh = Engine::Asset::Make<Engine::Mesh>(name);
    std::vector<uint32_t> indices;
    std::vector<Engine::SubMesh> ranges;
    for (const auto& part : parts) {
      ranges.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(part.size())});
      indices.insert(indices.end(), part.begin(), part.end());
    }
    mesh->SetVertices(std::move(positions), std::move(normals), std::move(uvs));
    mesh->SetIndices(std::move(indices));
    mesh->SetSubMeshes(std::move(ranges));
    return mesh;
  }
};

}  // namespace

std::unique_ptr<Engine::Mesh> RoundedBox(float radius, int edgeSegments) {
  // Above 0.5 the flat half-width would turn negative and the clamp bounds below would cross; zero
  // segments would divide by zero.
  radius = std::clamp(radius, 0.0f, 0.5f);
  edgeSegments = std::max(edgeSegments, 1);
  // Grid lines crowd into the rounded strips along each edge, so the curve is smooth while the flat
  // middle of a face stays two triangles wide.
  std::vector<float> lines;
  const float flat = 0.5f - radius;
  // With the defaults flat is 0.35 and this run gives -0.5, -0.489, -0.456, -0.407 and -0.35; the
  // next loop mirrors it, for 10 lines.
  for (int k = 0; k <= edgeSegments; ++k)
    lines.push_back(-flat - radius * std::cos(static_cast<float>(k) * PI / (2.0f * static_cast<float>(edgeSegments))));
  for (int k = edgeSegments; k >= 0; --k)
    lines.push_back(flat + radius * std::cos(static_cast<float>(k) * PI / (2.0f * static_cast<float>(edgeSegments))));
  // A radius of 0 folds each run into one line, and 0.5 makes both runs meet at 0; merging the
  // duplicates avoids zero-width strips.
  lines.erase(std::unique(lines.begin(), lines.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
              lines.end());

  Builder b;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const auto n = static_cast<uint32_t>(lines.size());
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 normal = axes[axis] * side;
      const glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      const auto first = static_cast<uint32_t>(b.positions.size());
      for (float lv : lines) {
        for (float lu : lines) {
          const glm::vec3 onCube = normal * 0.5f + u * lu + v * lv;
          // The nearest point of the inner box plus radius along the remaining direction gives the
          // rounded surface. With the defaults on the +x face, lu = -0.5 and lv = 0.35 give inner
          // (0.35, -0.35, 0.35) and direction (0.707, -0.707, 0), so the vertex lands at (0.456,
          // -0.456, 0.35).
          const glm::vec3 inner = glm::clamp(onCube, glm::vec3(-flat), glm::vec3(flat));
          const glm::vec3 out = onCube - inner;
          const glm::vec3 dir = glm::length(out) > 1e-6f ? glm::normalize(out) : normal;
          b.Vertex(inner + dir * radius, dir, {lu + 0.5f, lv + 0.5f});
        }
      }
      for (uint32_t row = 0; row + 1 < n; ++row)
        for (uint32_t col = 0; col + 1 < n; ++col) {
          const uint32_t a = first + row * n + col;
          b.Quad(a, a + 1, a + n + 1, a + n);
        }
    }
  }
  return b.Build("RoundedBox");
}

std::unique_ptr<Engine::Mesh> BarrelWithMuzzleRing(int segments) {
  segments = std::max(segments, 3);
  constexpr float OUTER = 0.5f, BORE = 0.3f, BACK = -1.0f, MUZZLE = 1.0f, BORE_DEPTH = 0.3f;
  using P = Builder::ProfilePoint;
  Builder b;
  // The profile runs from the back axis along the outside, over the rim and down to the bore floor
  // at z = 0.7. Each band has its own vertices, so the corners between bands keep hard edges.
  b.Revolve(P{0, BACK, {0, -1}}, P{OUTER, BACK, {0, -1}}, segments, 0.0f, 0.05f);
  b.Revolve(P{OUTER, BACK, {1, 0}}, P{OUTER, MUZZLE, {1, 0}}, segments, 0.05f, 0.85f);
  b.Revolve(P{OUTER, MUZZLE, {0, 1}}, P{BORE, MUZZLE, {0, 1}}, segments, 0.85f, 0.9f);
  b.Revolve(P{BORE, MUZZLE, {-1, 0}}, P{BORE, MUZZLE - BORE_DEPTH, {-1, 0}}, segments, 0.9f, 0.95f);
  b.Revolve(P{BORE, MUZZLE - BORE_DEPTH, {0, 1}}, P{0, MUZZLE - BORE_DEPTH, {0, 1}}, segments, 0.95f, 1.0f);

  b.NextPart();
  constexpr float RING_RADIUS = 0.55f, RING_TUBE = 0.12f, RING_Z = MUZZLE - 0.15f;
  constexpr int TUBE_STEPS = 12;
  for (int j = 0; j < TUBE_STEPS; ++j) {
    const float a0 = 2 * PI * static_cast<float>(j) / TUBE_STEPS, a1 = 2 * PI * static_cast<float>(j + 1) / TUBE_STEPS;
    // On the tube circle the unit offset is also the normal, which shades the ring smoothly. The
    // tube spans radii 0.43 to 0.67, so its inner side sits inside the barrel wall.
    const glm::vec2 n0(std::cos(a0), std::sin(a0)), n1(std::cos(a1), std::sin(a1));
    b.Revolve(P{RING_RADIUS + RING_TUBE * n0.x, RING_Z + RING_TUBE * n0.y, n0},
              P{RING_RADIUS + RING_TUBE * n1.x, RING_Z + RING_TUBE * n1.y, n1}, segments,
              static_cast<float>(j) / TUBE_STEPS, static_cast<float>(j + 1) / TUBE_STEPS);
  }
  return b.Build("BarrelWithMuzzleRing");
}

std::unique_ptr<Engine::Mesh> ToothedDisc(int teeth) {
  teeth = std::max(teeth, 3);
  constexpr float TIP = 0.5f, ROOT = 0.42f, HALF_THICKNESS = 0.04f, TIP_AT = 0.8f;
  // The outline runs root, tip, root, ...: each tooth rises slowly and drops sharply, as a saw's do.
  std::vector<glm::vec2> outline;
  for (int i = 0; i < teeth; ++i) {
    // With 16 teeth a step is 22.5 degrees: the tip sits 18 degrees after its root and the next
    // root 4.5 degrees later.
    const float step = 2 * PI / static_cast<float>(teeth), a = step * static_cast<float>(i);
    outline.emplace_back(ROOT * std::cos(a), ROOT * std::sin(a));
    outline.emplace_back(TIP * std::cos(a + TIP_AT * step), TIP * std::sin(a + TIP_AT * step));
  }
  Builder b;
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 normal(0, 0, side);
    const uint32_t centre = b.Vertex({0, 0, side * HALF_THICKNESS}, normal, {0.5f, 0.5f});
    const auto first = static_cast<uint32_t>(b.positions.size());
    for (const glm::vec2& p : outline) b.Vertex({p.x, p.y, side * HALF_THICKNESS}, normal, p + 0.5f);
    const auto count = static_cast<uint32_t>(outline.size());
    // The modulo closes the fan from the last outline point back to the first.
    for (uint32_t k = 0; k < count; ++k) b.Triangle(centre, first + k, first + (k + 1) % count);
  }
  b.NextPart();
  for (size_t k = 0; k < outline.size(); ++k) {
    const glm::vec2 p = outline[k], q = outline[(k + 1) % outline.size()];
    const glm::vec2 edge = q - p;
    // The perpendicular of the edge is flipped when it points towards the centre, judged against
    // the direction of the edge's midpoint, p + q.
    const glm::vec3 out = glm::normalize(glm::vec3(edge.y, -edge.x, 0) *
                                         (glm::dot(glm::vec2(edge.y, -edge.x), p + q) < 0 ? -1.0f : 1.0f));
    const float u0 = static_cast<float>(k) / static_cast<float>(outline.size());
    const float u1 = static_cast<float>(k + 1) / static_cast<float>(outline.size());
    const uint32_t a = b.Vertex({p.x, p.y, -HALF_THICKNESS}, out, {u0, 0});
    const uint32_t c = b.Vertex({q.x, q.y, -HALF_THICKNESS}, out, {u1, 0});
    const uint32_t d = b.Vertex({q.x, q.y, HALF_THICKNESS}, out, {u1, 1});
    const uint32_t e = b.Vertex({p.x, p.y, HALF_THICKNESS}, out, {u0, 1});
    b.Quad(a, c, d, e);
  }
  return b.Build("ToothedDisc");
}

}  // namespace MeshGen
