#pragma once
// MeshFilter: which mesh its object shows: a mesh asset, or else a built-in primitive by name.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"

namespace Engine {

class MeshFilter final : public Component {
 public:
  Ref<Mesh> mesh;
  std::string primitive;  ///< "Cube", "Sphere", ... used while `mesh` is unset

  /// The mesh shown, or null (an unknown primitive name is logged once).
  Mesh* GetSharedMesh() const;
  void SetSharedMesh(Mesh* value) { mesh = value; }
  void SetPrimitive(PrimitiveType kind);

  REFLECTED(MeshFilter);

 private:
  mutable std::string warnedName;
};

}  // namespace Engine
