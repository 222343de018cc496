#pragma once
// glTF 2.0 meshes (".gltf" with its buffers, or binary ".glb"), the format modelling tools export.
//
// Every triangle primitive of every mesh in the file becomes one sub-mesh, in file order; node
// transforms, materials, skins and animations are not read. glTF is right-handed and our world is
// left-handed: x is mirrored and the winding reversed on the way in and out, so a model keeps its look.
// Content refers to a mesh file by its path like any asset (`"mesh": "models/barrel.gltf"`).

#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace Engine {

/// The file's triangles as one mesh; null, with the file and the reason logged, when it cannot be used.
std::unique_ptr<Mesh> LoadGltfMesh(const std::string& path);
/// Writes `mesh` as a self-contained ".gltf" (buffer embedded) or ".glb"; false, logged, on failure.
bool SaveGltfMesh(const Mesh& mesh, const std::string& path);

}  // namespace Engine
