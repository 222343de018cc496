// mesh-gen: writes the game's procedural models as glTF files into the folder it is given.
// Usage: mesh-gen DIR

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/gltf_mesh.h"
#include "tools/meshgen/mesh_shapes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mesh-gen DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = Engine::SaveGltfMesh(*MeshGen::RoundedBox(), (dir / "rounded_box.gltf").string());
  ok = Engine::SaveGltfMesh(*MeshGen::BarrelWithMuzzleRing(), (dir / "barrel.gltf").string()) && ok;
  ok = Engine::SaveGltfMesh(*MeshGen::ToothedDisc(), (dir / "toothed_disc.gltf").string()) && ok;
  return ok ? 0 : 1;
}
