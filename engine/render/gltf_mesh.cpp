/*
 * Converts glTF files to engine meshes and back through tinygltf's model. On loading, each
 * triangle primitive is checked and appended to one shared set of arrays, which then moves into a
 * Mesh; a primitive with bad data is left out with a warning while the rest still loads. Saving
 * applies the same x mirror, texture flip and corner swap, each of which undoes itself. A static
 * initialiser at the end hands the loader to Content for both extensions.
 */
#include "engine/render/gltf_mesh.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "engine/content/content.h"
#include "engine/core/log.h"

namespace Engine {

namespace {

// A view of one accessor's elements, checked against its buffer once so reads need no further checks.
struct AccessorView {
  // Points at the first element inside the model's own buffer, so the view must not outlive the
  // model.
  const unsigned char* data = nullptr;
  size_t stride = 0;
  size_t count = 0;
  int componentType = 0;
  bool normalized = false;
};

// Bytes per component; 0 marks an unknown type, which View then rejects.
size_t ComponentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Resolves accessor, buffer view and buffer in turn, testing each index before it is used. On
// failure the result is empty and `error` says why, so callers can pass the message on unchanged.
std::optional<AccessorView> View(const tinygltf::Model& model, int accessorIndex, int expectedType,
                                 std::string& error) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
    error = "accessor " + std::to_string(accessorIndex) + " does not exist";
    return std::nullopt;
  }
  const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(accessorIndex)];
  if (accessor.type != expectedType) {
    error = "accessor " + std::to_string(accessorIndex) + " has the wrong element type";
    return std::nullopt;
  }
  if (accessor.sparse.isSparse || accessor.bufferView < 0 ||
      accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
    error = "accessor " + std::to_string(accessorIndex) + " is sparse or has no buffer view";
    return std::nullopt;
  }
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
    error = "buffer view " + std::to_string(accessor.bufferView) + " names no buffer";
    return std::nullopt;
  }
  const auto& bytes = model.buffers[static_cast<size_t>(view.buffer)].data;
  const size_t elementSize =
      ComponentSize(accessor.componentType) * static_cast<size_t>(tinygltf::GetNumComponentsInType(expectedType));
  // A byteStride of 0 means the elements are tightly packed.
  const size_t stride = view.byteStride ? view.byteStride : elementSize;
  const size_t begin = view.byteOffset + accessor.byteOffset;
  // The last element needs only its own size, not a full stride: three float vec3s at stride 32
  // span 2 * 32 + 12 = 76 bytes. An empty accessor spans nothing, which also avoids count - 1
  // wrapping round.
  const size_t span = accessor.count ? (accessor.count - 1) * stride + elementSize : 0;
  // Two separate limits: the buffer view must fit its buffer, and the accessor's elements must fit
  // the view.
  if (elementSize == 0 || view.byteOffset + view.byteLength > bytes.size() ||
      accessor.byteOffset + span > view.byteLength) {
    error = "accessor " + std::to_string(accessorIndex) + " reaches past its buffer";
    return std::nullopt;
  }
  return AccessorView{bytes.data() + begin, stride, accessor.count, accessor.componentType, accessor.normalized};
}

// Reads one component as a float. Values are copied with memcpy because a stride or offset may
// leave them unaligned. Normalized integers map to 0..1, so a byte of 255 becomes 1.0; otherwise
// it stays 255. Component types without a case read as 0.
float Component(const AccessorView& view, size_t element, int component) {
  const unsigned char* at =
      view.data + element * view.stride + static_cast<size_t>(component) * ComponentSize(view.componentType);
  switch (view.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return static_cast<float>(*at) / (view.normalized ? 255.0f : 1.0f);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t value;
      std::memcpy(&value, at, sizeof value);
      return static_cast<float>(value) / (view.normalized ? 65535.0f : 1.0f);
    }
    default:
      return 0;
  }
}

// The default case reads 32 bits, which holds because AddPrimitive admits just the three unsigned
// types before calling this.
uint32_t Index(const AccessorView& view, size_t element) {
  const unsigned char* at = view.data + element * view.stride;
  switch (view.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    default: {
      uint32_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
  }
}

// Mirrors x: the one change of handedness between glTF and our world, its own inverse.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }

// Collects the primitives of the whole file. Positions, normals and uvs grow together, one entry
// each per vertex, while indices count from the start of these merged arrays and subMeshes are
// ranges within indices.
struct Gathered {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  // Stays false when no primitive brings normals, which makes LoadGltfMesh compute them.
  bool anyNormals = false;
  // Primitives that share their vertex accessors (sub-meshes of one exported mesh) share the vertices.
  std::map<std::tuple<int, int, int>, uint32_t> vertexStart;
};

// Gives -1 for a missing attribute, so primitives with and without it get different vertexStart
// keys.
int AttributeOf(const tinygltf::Primitive& primitive, const char* name) {
  const auto it = primitive.attributes.find(name);
  return it == primitive.attributes.end() ? -1 : it->second;
}

// Appends one triangle primitive; false with `error` set when its data is unusable.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, Gathered& out,
                  std::string& error) {
  // Accessors are checked before anything is appended, so a primitive rejected in these checks
  // leaves `out` untouched.
  const auto position = primitive.attributes.find("POSITION");
  if (position == primitive.attributes.end()) {
    error = "a primitive has no POSITION";
    return false;
  }
  const auto positions = View(model, position->second, TINYGLTF_TYPE_VEC3, error);
  if (!positions || positions->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
    // View has already set `error` when it returned nothing; only the type mismatch needs its own
    // message.
    if (positions) error = "positions are not floats";
    return false;
  }
  std::optional<AccessorView> normals, uvs, indices;
  if (auto it = primitive.attributes.find("NORMAL"); it != primitive.attributes.end()) {
    normals = View(model, it->second, TINYGLTF_TYPE_VEC3, error);
    if (!normals) return false;
    if (normals->count != positions->count || normals->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
      error = "normals do not match the positions";
      return false;
    }
  }
  if (auto it = primitive.attributes.find("TEXCOORD_0"); it != primitive.attributes.end()) {
    uvs = View(model, it->second, TINYGLTF_TYPE_VEC2, error);
    if (!uvs) return false;
    // The vertex loop reads all attributes with the same element number, so their counts must
    // agree.
    if (uvs->count != positions->count) {
      error = "texture coordinates do not match the positions";
      return false;
    }
  }
  // A negative value means the primitive has no indices; its vertices are then taken in order,
  // three per triangle.
  if (primitive.indices >= 0) {
    indices = View(model, primitive.indices, TINYGLTF_TYPE_SCALAR, error);
    if (!indices) return false;
    if (indices->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        indices->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        indices->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      error = "indices are not unsigned integers";
      return false;
    }
  }

  // The same three accessors mean the same vertices. If a first primitive adds 24 vertices, one
  // with other accessors gets base 24 and its index 5 becomes 29, while one with the first's
  // accessors gets base 0 and adds no vertices.
  const std::tuple key{position->second, AttributeOf(primitive, "NORMAL"), AttributeOf(primitive, "TEXCOORD_0")};
  const auto known = out.vertexStart.find(key);
  const bool fresh = known == out.vertexStart.end();
  const uint32_t base = fresh ? static_cast<uint32_t>(out.positions.size()) : known->second;
  if (fresh) out.vertexStart.emplace(key, base);
  for (size_t i = 0; fresh && i < positions->count; ++i) {
    out.positions.push_back(
        Mirror({Component(*positions, i, 0), Component(*positions, i, 1), Component(*positions, i, 2)}));
    // The upward normal is a placeholder that keeps the arrays equally long.
    out.normals.push_back(
        normals ? Mirror({Component(*normals, i, 0), Component(*normals, i, 1), Component(*normals, i, 2)})
                : glm::vec3(0, 1, 0));
    // glTF's texture origin is the top-left corner, ours (GL's) the bottom-left.
    out.uvs.push_back(uvs ? glm::vec2(Component(*uvs, i, 0), 1.0f - Component(*uvs, i, 1)) : glm::vec2(0.0f));
  }
  out.anyNormals = out.anyNormals || normals.has_value();
  const size_t indexCount = indices ? indices->count : positions->count;
  const auto first = static_cast<uint32_t>(out.indices.size());
  // An incomplete last triangle is dropped: 8 indices give two triangles.
  for (size_t i = 0; i + 2 < indexCount; i += 3) {
    uint32_t corner[3];
    for (size_t k = 0; k < 3; ++k) corner[k] = indices ? Index(*indices, i + k) : static_cast<uint32_t>(i + k);
    // Tested before base is added, since afterwards a bad index could land unnoticed in another
    // primitive's vertices.
    if (std::max({corner[0], corner[1], corner[2]}) >= positions->count) {
      error = "an index points past the primitive's vertices";
      // Takes back the triangles added so far. The vertices stay along with their vertexStart
      // entry, so a later primitive with the same accessors can still use them.
      out.indices.resize(first);
      return false;
    }
    // Mirroring turns the winding over; swapping two corners turns it back.
    out.indices.insert(out.indices.end(), {base + corner[0], base + corner[2], base + corner[1]});
  }
  out.subMeshes.push_back(SubMesh{first, static_cast<uint32_t>(out.indices.size()) - first});
  return true;
}

// Compares backwards from the end. Only `text` is lower-cased, so "A.GLB" matches ".glb" but the
// suffix itself must be lower case. The length test keeps std::equal from running past the start
// of a shorter text.
bool EndsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& path) {
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  // tinygltf has separate readers for the two forms, so the extension decides and anything but
  // ".glb" is parsed as JSON.
  const bool read = EndsWith(path, ".glb") ? reader.LoadBinaryFromFile(&model, &error, &warning, path)
                                           : reader.LoadASCIIFromFile(&model, &error, &warning, path);
  if (!read) {
    Log::Warning("{}: mesh could not be read: {}", path, error.empty() ? "not a glTF file" : error);
    return nullptr;
  }
  Gathered gathered;
  int skipped = 0;
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
      // -1 is tinygltf's unset mode; glTF's default is triangles.
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        ++skipped;
        continue;
      }
      std::string problem;
      if (!AddPrimitive(model, primitive, gathered, problem)) {
        Log::Warning("{}: mesh '{}': {}; that part is left out", path, mesh.name, problem);
        ++skipped;
      }
    }
  }
  if (skipped) Log::Warning("{}: {} primitive(s) that are not usable triangles were left out", path, skipped);
  if (gathered.indices.empty()) {
    Log::Warning("{}: mesh file holds no triangles", path);
    return nullptr;
  }
  auto mesh = Asset::Make<Mesh>(std::filesystem::path(path).stem().string());
  // Normals are computed only if no primitive had any, so supplied ones are not overwritten. In a
  // mixed file the parts without normals keep the upward one.
  const bool recalculate = !gathered.anyNormals;
  mesh->SetVertices(std::move(gathered.positions), std::move(gathered.normals), std::move(gathered.uvs));
  mesh->SetIndices(std::move(gathered.indices));
  mesh->SetSubMeshes(std::move(gathered.subMeshes));
  // Comes after the indices are set, as normals are worked out from the triangles.
  if (recalculate) mesh->RecalculateNormals();
  return mesh;
}

// Packs everything into one buffer, in the order positions, normals, uvs, indices. With 4 vertices
// and 6 indices these start at bytes 0, 48, 96 and 128, and the buffer ends at 152. All values are
// 4 bytes wide, so each block stays aligned without padding.
bool SaveGltfMesh(const Mesh& mesh, const std::string& path) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "runner-shooter";
  tinygltf::Buffer buffer;
  // Returns the offset at which the data was placed, which becomes the buffer view's byteOffset.
  auto append = [&buffer](const void* data, size_t bytes) {
    const size_t at = buffer.data.size();
    buffer.data.resize(at + bytes);
    std::memcpy(buffer.data.data() + at, data, bytes);
    return at;
  };
  auto addView = [&model](size_t offset, size_t bytes, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = bytes;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size() - 1);
  };
  auto addAccessor = [&model](int view, size_t offset, int componentType, size_t count, int type) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = offset;
    accessor.componentType = componentType;
    accessor.count = count;
    accessor.type = type;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
  };

  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  for (const glm::vec3& p : mesh.GetPositions()) positions.push_back(Mirror(p));
  for (const glm::vec3& n : mesh.GetNormals()) normals.push_back(Mirror(n));
  for (const glm::vec2& uv : mesh.GetUvs()) uvs.emplace_back(uv.x, 1.0f - uv.y);
  std::vector<uint32_t> indices = mesh.GetIndices();
  // The same swap as on loading, so a saved and reloaded triangle has its corners in the original
  // order.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

  // Also used as the length of the normals and uvs, so the mesh must hold one of each per
  // position.
  const size_t count = positions.size();
  const int positionView = addView(append(positions.data(), count * sizeof(glm::vec3)), count * sizeof(glm::vec3),
                                   TINYGLTF_TARGET_ARRAY_BUFFER);
  const int normalView = addView(append(normals.data(), count * sizeof(glm::vec3)), count * sizeof(glm::vec3),
                                 TINYGLTF_TARGET_ARRAY_BUFFER);
  const int uvView =
      addView(append(uvs.data(), count * sizeof(glm::vec2)), count * sizeof(glm::vec2), TINYGLTF_TARGET_ARRAY_BUFFER);
  const int indexView = addView(append(indices.data(), indices.size() * sizeof(uint32_t)),
                                indices.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  // The buffer is moved away here, so all calls to append have to come before this.
  model.buffers.push_back(std::move(buffer));

  const int positionAccessor = addAccessor(positionView, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_VEC3);
  // glTF requires bounds on the position accessor. Mirroring swaps which x is smaller: -1..3 turns
  // into 1 and -3, and min and max put them back in order as -3..1.
  glm::vec3 low = Mirror(mesh.GetBoundsMin()), high = Mirror(mesh.GetBoundsMax());
  model.accessors[static_cast<size_t>(positionAccessor)].minValues = {std::min(low.x, high.x), low.y, low.z};
  model.accessors[static_cast<size_t>(positionAccessor)].maxValues = {std::max(low.x, high.x), high.y, high.z};
  const int normalAccessor = addAccessor(normalView, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_VEC3);
  const int uvAccessor = addAccessor(uvView, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, count, TINYGLTF_TYPE_VEC2);

  tinygltf::Mesh gltfMesh;
  gltfMesh.name = mesh.GetName();
  // The sub-meshes share the three vertex accessors and differ only in their index range; a
  // firstIndex of 36 starts at byte 144. On reloading, vertexStart recognises the shared
  // accessors, so the vertices are not duplicated.
  for (const SubMesh& range : mesh.GetSubMeshes()) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes = {{"POSITION", positionAccessor}, {"NORMAL", normalAccessor}, {"TEXCOORD_0", uvAccessor}};
    primitive.indices = addAccessor(indexView, range.firstIndex * sizeof(uint32_t),
                                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, range.indexCount, TINYGLTF_TYPE_SCALAR);
    gltfMesh.primitives.push_back(primitive);
  }
  model.meshes.push_back(std::move(gltfMesh));
  // Viewers show what a scene's nodes refer to, so the mesh gets one node in the default scene,
  // although LoadGltfMesh reads meshes directly.
  tinygltf::Node node;
  node.mesh = 0;
  node.name = mesh.GetName();
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes = {0};
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  const bool binary = EndsWith(path, ".glb");
  // The flags in order: embed images, embed buffers, indent the JSON, write binary. Indenting
  // applies only to the text form.
  if (!writer.WriteGltfSceneToFile(&model, path, true, true, !binary, binary)) {
    Log::Warning("{}: mesh could not be written", path);
    return false;
  }
  return true;
}

namespace {

// The variable exists for its initialiser, which registers both extensions during static
// initialisation. The loader ignores its second argument and passes on a null result when the file
// is unusable.
[[maybe_unused]] const bool gltfLoaderRegistered = [] {
  for (const char* extension : {".gltf", ".glb"})
    Content::RegisterLoader(extension,
                            [](const std::string& absolutePath, const std::string&) -> std::unique_ptr<Asset> {
                              return LoadGltfMesh(absolutePath);
                            });
  return true;
}();

}  // namespace

}  // namespace Engine
