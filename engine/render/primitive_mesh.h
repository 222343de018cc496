#pragma once
// The built-in meshes, unit sized as engines usually make them:
//   Cube       1 x 1 x 1, centred
//   Sphere     diameter 1, centred
//   Cylinder   diameter 1, height 2 (y from -1 to 1)
//   Capsule    diameter 1, height 2 overall
//   HexPrism   corner-to-corner 1, height 1, a corner on +x
//   Plane      10 x 10 in x and z, facing +y
//   Quad       1 x 1 in x and y, its picture seen from -z (a camera looking along +z sees it)
//   Cone       base diameter 1 at y = -0.5, tip at y = 0.5
//   Door       1 wide (hinge at x = 0, opening toward +x), 2 tall from y = 0, 0.1 deep; blend shape
//              "open" folds it against the hinge

#include <optional>
#include <string_view>

#include "engine/render/mesh.h"

namespace Engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, HexPrism, Plane, Quad, Cone, Door };

/// The shared mesh of a primitive; it lives as long as the program.
Mesh* GetPrimitiveMesh(PrimitiveType type);
/// By name as content writes it ("Cube", "HexPrism", ...); case-sensitive.
std::optional<PrimitiveType> PrimitiveFromName(std::string_view name);

}  // namespace Engine
