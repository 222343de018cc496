#include "engine/render/mesh_filter.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Engine {

REFLECT_TYPE(MeshFilter) { type.Field("mesh", &MeshFilter::mesh).Field("primitive", &MeshFilter::primitive); }

Mesh* MeshFilter::GetSharedMesh() const {
  if (Mesh* own = mesh.Get()) return own;
  if (primitive.empty()) return nullptr;
  if (auto kind = PrimitiveFromName(primitive)) return GetPrimitiveMesh(*kind);
  if (warnedName != primitive) {
    warnedName = primitive;
    Log::Warning("{}: MeshFilter: no built-in mesh is called '{}'", GetGameObject()->GetName(), primitive);
  }
  return nullptr;
}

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
