/*
 * Settles which mesh an object shows: the assigned asset comes first, then the built-in mesh named
 * by `primitive`. The name is kept as text and resolved on each GetSharedMesh call, so a changed
 * name takes effect at the next call.
 */
#include "engine/render/mesh_filter.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/name_suggestion.h"
#include "engine/core/reflection.h"

namespace Engine {

namespace {

// An empty result means the name is accepted, and an unset name counts as such. Otherwise the
// registered enum names are gathered as candidates for the suggestion in the message.
std::string CheckPrimitiveName(const std::string& name) {
  if (name.empty() || PrimitiveFromName(name)) return {};
  std::vector<std::string> names;
  if (const EnumInfo* info = TypeRegistry::Current().FindEnum(std::type_index(typeid(PrimitiveType))))
    for (const auto& [known, value] : info->values) names.push_back(known);
  return fmt::format("no built-in mesh is called '{}'{}", name, DidYouMean(name, names));
}

}  // namespace

REFLECT_TYPE(MeshFilter) {
  type.Field("mesh", &MeshFilter::mesh).Field("primitive", &MeshFilter::primitive).Check(&CheckPrimitiveName);
}

Mesh* MeshFilter::GetSharedMesh() const {
  if (Mesh* own = mesh.Get()) return own;
  if (primitive.empty()) return nullptr;
  if (auto kind = PrimitiveFromName(primitive)) return GetPrimitiveMesh(*kind);
  // Only the last bad name is remembered, which keeps repeated calls from flooding the log; a
  // different bad name warns again.
  if (warnedName != primitive) {
    warnedName = primitive;
    Log::Warning("{}: MeshFilter: no built-in mesh is called '{}'", GetGameObject()->GetName(), primitive);
  }
  return nullptr;
}

// The asset is cleared first because it would otherwise hide the primitive. Each string must be
// one that PrimitiveFromName knows, since GetSharedMesh turns it back into a kind.
void MeshFilter::SetPrimitive(PrimitiveType kind) {
  mesh = nullptr;
  switch (kind) {
    case PrimitiveType::Cube:
      primitive = "Cube";
      break;
    case PrimitiveType::Sphere:
      primitive = "Sphere";
      break;
    case PrimitiveType::Cylinder:
      primitive = "Cylinder";
      break;
    case PrimitiveType::Capsule:
      primitive = "Capsule";
      break;
    case PrimitiveType::HexPrism:
      primitive = "HexPrism";
      break;
    case PrimitiveType::Plane:
      primitive = "Plane";
      break;
    case PrimitiveType::Quad:
      primitive = "Quad";
      break;
    case PrimitiveType::Cone:
      primitive = "Cone";
      break;
    case PrimitiveType::Door:
      primitive = "Door";
      break;
  }
}

}  // namespace Engine
