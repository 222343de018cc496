#pragma once
// The game's procedural models: shapes made from a few numbers, so that no model has to be downloaded.
// Sizes are in world units, centred on the origin unless said otherwise.

#include <memory>

#include "engine/render/mesh.h"

namespace MeshGen {

/// A 1 x 1 x 1 box with edges rounded to `radius`; one sub-mesh. Each face carries the whole texture.
std::unique_ptr<Engine::Mesh> RoundedBox(float radius = 0.15f, int edgeSegments = 4);
/// A gun barrel along +z, 1 across and 2 long, bored at the muzzle end (z = 1). Sub-mesh 0 is the
/// barrel, sub-mesh 1 the ring around the muzzle, so each can take its own material.
std::unique_ptr<Engine::Mesh> BarrelWithMuzzleRing(int segments = 24);
/// A saw blade facing z, 1 across and 0.08 thick, with `teeth` slanted teeth on its rim. Sub-mesh 0
/// is the two faces, sub-mesh 1 the toothed rim.
std::unique_ptr<Engine::Mesh> ToothedDisc(int teeth = 16);

}  // namespace MeshGen
