/*
 * Builds simple meshes in code the first time each is asked for, and hands out the cached copy
 * after that. A Make function fills a Builder with vertices and triangles, and Finish moves the
 * arrays into a Mesh, which leaves the Builder spent. Winding is worked out from the vertex
 * normals, so a shape has to supply correct normals but may list a triangle's corners in either
 * direction. Lookup by name goes through the enum table registered here and yields a type, which
 * GetPrimitiveMesh then turns into a mesh.
 */
#include "engine/render/primitive_mesh.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "engine/core/reflection.h"

namespace Engine {

// PrimitiveFromName matches against these strings, so a primitive left out here can't be found by
// name.
REFLECT_ENUM(PrimitiveType, {{"Cube", PrimitiveType::Cube},
                             {"Sphere", PrimitiveType::Sphere},
                             {"Cylinder", PrimitiveType::Cylinder},
                             {"Capsule", PrimitiveType::Capsule},
                             {"HexPrism", PrimitiveType::HexPrism},
                             {"Plane", PrimitiveType::Plane},
                             {"Quad", PrimitiveType::Quad},
                             {"Cone", PrimitiveType::Cone},
                             {"Door", PrimitiveType::Door}});

namespace {

constexpr float PI = glm::pi<float>();

// Collects vertices and orders every triangle so that it winds counter-clockwise around its normal;
// the renderer relies on one winding for back-face culling.
struct Builder {
  // The three vertex arrays grow together, so one index addresses the same vertex in each.
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;

  uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    positions.push_back(p);
    // Callers may pass a normal of any length except zero.
    normals.push_back(glm::normalize(n));
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product points to the side from which a, b, c run counter-clockwise. For (0,0,0),
    // (1,0,0), (0,1,0) that is +z; if the normals point to -z the dot product is negative and b
    // and c change places.
    if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The split runs along a-c, so the four corners must be given in order around the outline, in
    // either direction.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat rectangle: centre, two half-extent axes, facing `normal`.
  void Face(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    // Each face gets four vertices of its own. Sharing them with a neighbouring face would force
    // one normal on both and round off the edge.
    const uint32_t a = Vertex(centre - u - v, normal, {0, 0});
    const uint32_t b = Vertex(centre + u - v, normal, {1, 0});
    const uint32_t c = Vertex(centre + u + v, normal, {1, 1});
    const uint32_t d = Vertex(centre - u + v, normal, {0, 1});
    Quad(a, b, c, d);
  }
  // A surface of revolution around y from a profile of (radius, y, normal in the r-y plane).
  struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;
  };
  void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
    // Indices are offset by what the Builder already holds, so a surface can be added after other
    // parts.
    const auto first = static_cast<uint32_t>(positions.size());
    const auto rows = static_cast<uint32_t>(profile.size());
    for (uint32_t row = 0; row < rows; ++row) {
      const auto& p = profile[row];
      // The loop includes the last segment, which repeats the first position with u = 1. Without
      // this seam the final strip would run its texture from nearly 1 back to 0.
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * PI * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        // The profile normal's x part turns with the angle and its y part stays. The v coordinate
        // follows the row number rather than the height, and needs at least two rows, as it
        // divides by rows - 1.
        Vertex(glm::vec3(dir.x * p.radius, p.y, dir.z * p.radius),
               glm::vec3(dir.x * p.normal.x, p.normal.y, dir.z * p.normal.x),
               {static_cast<float>(s) / static_cast<float>(segments),
                static_cast<float>(row) / static_cast<float>(rows - 1)});
      }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t row = 0; row + 1 < rows; ++row)
      for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        // With 32 segments the stride is 33, so from first = 0, row 1 and s = 2 give a = 35, b =
        // 36, c = 69 and d = 68: two neighbours in this row and the two above them in the next.
        const uint32_t a = first + row * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
        // Rows that collapse to a point (sphere poles) would give zero-area triangles.
        if (profile[row].radius > 0) Triangle(a, b, c);
        // The second triangle has its short side in the next row, so it is that row's radius that
        // decides. At a pole one triangle per segment remains.
        if (profile[row + 1].radius > 0) Triangle(a, c, d);
      }
  }
  void Disc(float y, float radius, int segments, float facing) {
    // The sign of `facing` sets the normal and through it the winding. The rim has its own
    // vertices, separate from any side wall, which keeps the edge between them sharp.
    const uint32_t centre = Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    const auto first = static_cast<uint32_t>(positions.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * PI * static_cast<float>(s) / static_cast<float>(segments);
      Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, facing, 0},
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) Triangle(centre, first + s, first + s + 1);
  }
  std::unique_ptr<Mesh> Finish(const char* name) {
    auto mesh = Asset::Make<Mesh>(name);
    // The arrays are moved out, so anything that still needs the positions must read them before
    // this call.
    mesh->SetVertices(std::move(positions), std::move(normals), std::move(uvs));
    mesh->SetIndices(std::move(indices));
    return mesh;
  }
};

constexpr int SEGMENTS = 32;

std::unique_ptr<Mesh> MakeCube() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      // The other two axes follow in cyclic order: for axis 1 the normal is y, u lies along z and
      // v along x. Neither flips with the sign, because Triangle corrects the winding of the
      // opposite face.
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      b.Face(n * 0.5f, u, v, n);
    }
  return b.Finish("Cube");
}

std::unique_ptr<Mesh> MakeSphere(float radius, float centreOffset, const char* name) {
  Builder b;
  std::vector<Builder::ProfilePoint> profile;
  const int rings = 16;
  // A capsule is a sphere pulled apart at its equator.
  for (int i = 0; i <= rings; ++i) {
    // Latitude runs from -90 to 90 degrees, so the profile goes from the bottom pole to the top
    // one.
    const float lat = -PI / 2 + PI * static_cast<float>(i) / rings;
    const float offset = centreOffset == 0 ? 0 : (i < rings / 2 ? -centreOffset : centreOffset);
    profile.push_back({radius * std::cos(lat), radius * std::sin(lat) + offset, {std::cos(lat), std::sin(lat)}});
    if (centreOffset != 0 && i == rings / 2) profile.push_back({radius, centreOffset, {1, 0}});
  }
  // The cosine at the poles comes out as a tiny number rather than 0. Revolve drops the collapsed
  // triangles only when the radius is not above 0, so it is set exactly.
  profile.front().radius = profile.back().radius = 0;
  b.Revolve(profile, SEGMENTS);
  return b.Finish(name);
}

std::unique_ptr<Mesh> MakeCylinder() {
  Builder b;
  // Two rows with horizontal normals are enough for a straight wall; the discs close the ends.
  b.Revolve({{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, SEGMENTS);
  b.Disc(1, 0.5f, SEGMENTS, 1);
  b.Disc(-1, 0.5f, SEGMENTS, -1);
  return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> MakeCone() {
  Builder b;
  // The side moves inward by 0.5 while rising by 1, a direction of (-0.5, 1), and (1, 0.5) is
  // perpendicular to it.
  const glm::vec2 slant = glm::normalize(glm::vec2(1.0f, 0.5f));
  // The tip is a full row of vertices at one point, each with the normal of its own direction, so
  // the shading stays round up to the top.
  b.Revolve({{0.5f, -0.5f, slant}, {0.0f, 0.5f, slant}}, SEGMENTS);
  b.Disc(-0.5f, 0.5f, SEGMENTS, -1);
  return b.Finish("Cone");
}

std::unique_ptr<Mesh> MakeHexPrism() {
  Builder b;
  std::array<glm::vec3, 6> corner;
  for (int i = 0; i < 6; ++i) {
    const float a = PI / 3 * static_cast<float>(i);
    corner[static_cast<size_t>(i)] = {0.5f * std::cos(a), 0, 0.5f * std::sin(a)};
  }
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 p = corner[static_cast<size_t>(i)], q = corner[static_cast<size_t>((i + 1) % 6)];
    // In a regular hexagon the line from the centre to the middle of a side is perpendicular to
    // that side, so the midpoint serves as its normal.
    const glm::vec3 n = glm::normalize((p + q) * 0.5f);
    // C++ doesn't fix the order in which these arguments are evaluated, so the vertices may be
    // stored in another order. The returned indices still reach Quad in the right places.
    b.Quad(b.Vertex(p + glm::vec3(0, -0.5f, 0), n, {0, 0}), b.Vertex(q + glm::vec3(0, -0.5f, 0), n, {1, 0}),
           b.Vertex(q + glm::vec3(0, 0.5f, 0), n, {1, 1}), b.Vertex(p + glm::vec3(0, 0.5f, 0), n, {0, 1}));
  }
  for (float y : {-0.5f, 0.5f}) {
    // Doubling y turns -0.5 and 0.5 into unit normals pointing down and up.
    const uint32_t centre = b.Vertex({0, y, 0}, {0, y * 2, 0}, {0.5f, 0.5f});
    uint32_t ring[6];
    for (int i = 0; i < 6; ++i) {
      const glm::vec3 c = corner[static_cast<size_t>(i)];
      ring[i] = b.Vertex(c + glm::vec3(0, y, 0), {0, y * 2, 0}, {0.5f + c.x, 0.5f + c.z});
    }
    for (int i = 0; i < 6; ++i) b.Triangle(centre, ring[i], ring[(i + 1) % 6]);
  }
  return b.Finish("HexPrism");
}

std::unique_ptr<Mesh> MakePlane() {
  Builder b;
  const int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.Vertex({static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, {0, 1, 0},
               {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
  for (uint32_t z = 0; z < cells; ++z)
    for (uint32_t x = 0; x < cells; ++x) {
      // A row has 11 vertices for 10 cells. The cell at x = 3, z = 2 starts at 25 and uses 25, 26,
      // 37 and 36, in order around its outline.
      const uint32_t a = z * (cells + 1) + x;
      b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
    }
  return b.Finish("Plane");
}

std::unique_ptr<Mesh> MakeQuad() {
  Builder b;
  // ParticleSystem::Collect maps local z onto the camera's forward direction, so a normal of -z
  // ends up facing the viewer.
  const glm::vec3 n(0, 0, -1);
  b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), b.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
         b.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
  return b.Finish("Quad");
}

std::unique_ptr<Mesh> MakeDoor() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      const glm::vec3 half(0.5f, 1.0f, 0.05f);
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      u[(axis + 1) % 3] = half[(axis + 1) % 3];
      v[(axis + 2) % 3] = half[(axis + 2) % 3];
      // The centre is shifted by half the width and half the height, which puts one edge at x = 0
      // and the bottom at y = 0.
      b.Face(glm::vec3(0.5f, 1.0f, 0.0f) + n * half, u, v, n);
    }
  BlendShape open{"open", {}, {}};
  // Deltas are offsets from the rest position: a vertex at x = 1 gets -0.9 and ends at 0.1, while
  // those at x = 0 stay put. This must come before Finish, which empties the positions.
  for (const auto& p : b.positions) open.deltaPositions.emplace_back(p.x * 0.1f - p.x, 0, 0);
  auto mesh = b.Finish("Door");
  mesh->AddBlendShape(std::move(open));
  return mesh;
}

std::unique_ptr<Mesh> Make(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return MakeCube();
    case PrimitiveType::Sphere:
      return MakeSphere(0.5f, 0, "Sphere");
    case PrimitiveType::Cylinder:
      return MakeCylinder();
    case PrimitiveType::Capsule:
      return MakeSphere(0.5f, 0.5f, "Capsule");
    case PrimitiveType::HexPrism:
      return MakeHexPrism();
    case PrimitiveType::Plane:
      return MakePlane();
    case PrimitiveType::Quad:
      return MakeQuad();
    case PrimitiveType::Cone:
      return MakeCone();
    case PrimitiveType::Door:
      return MakeDoor();
  }
  return MakeCube();
}

}  // namespace

Mesh* GetPrimitiveMesh(PrimitiveType type) {
  // One slot per enumerator, indexed by its value, so a new primitive needs a larger array as well
  // as a case in Make. A filled slot is never replaced, which keeps returned pointers valid.
  static std::array<std::unique_ptr<Mesh>, 9> meshes;
  auto& slot = meshes[static_cast<size_t>(type)];
  if (!slot) slot = Make(type);
  return slot.get();
}

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
  const EnumInfo* info = TypeRegistry::Current().FindEnum(std::type_index(typeid(PrimitiveType)));
  // An unregistered enum and an unknown name both give an empty result, so callers can't tell the
  // two apart.
  if (!info) return std::nullopt;
  const int64_t* value = info->ValueOf(name);
  if (!value) return std::nullopt;
  return static_cast<PrimitiveType>(*value);
}

}  // namespace Engine
