/*
 * Supplies a mesh with its blend shapes already added on the CPU. GetSharedMesh chooses the
 * source, and GetDrawnMesh either passes it through or keeps a private mixed copy, rebuilt when
 * the source, its version or the weights differ from those it was made with.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"

namespace Engine {

REFLECT_TYPE(SkinnedMeshRenderer) {
  type.Base<MeshRenderer>()
      .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("primitive", &SkinnedMeshRenderer::primitive)
      .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

Mesh* SkinnedMeshRenderer::GetSharedMesh() const {
  if (Mesh* own = sharedMesh.Get()) return own;
  if (auto kind = PrimitiveFromName(primitive)) return GetPrimitiveMesh(*kind);
  return nullptr;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < static_cast<int>(blendShapeWeights.size())
             ? blendShapeWeights[static_cast<size_t>(index)]
             : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  const Mesh* mesh = GetSharedMesh();
  const int count = mesh ? mesh->GetBlendShapeCount() : 0;
  if (index < 0 || index >= count) {
    Log::Warning("{}: SkinnedMeshRenderer: blend shape {} does not exist (the mesh has {})", GetGameObject()->GetName(),
                 index, count);
    return;
  }
  // Grows to the mesh's full shape count, with 0 for the new entries: from an empty list, setting
  // index 2 to 40 on a mesh of 4 shapes gives 0, 0, 40, 0.
  if (blendShapeWeights.size() < static_cast<size_t>(count)) blendShapeWeights.resize(static_cast<size_t>(count), 0.0f);
  blendShapeWeights[static_cast<size_t>(index)] = weight;
}

Mesh* SkinnedMeshRenderer::GetDrawnMesh() {
  Mesh* source = GetSharedMesh();
  if (!source || source->GetBlendShapeCount() == 0) return source;
  bool any = false;
  for (float w : blendShapeWeights) any = any || w != 0;
  // With no weight set the source itself is returned; batch keys compare meshes by address, so
  // renderers sharing it can still batch together, while a mixed copy has an address of its own.
  if (!any) return source;
  if (mixed && mixedSource == source && mixedVersion == source->GetVersion() && mixedWeights == blendShapeWeights)
    return mixed.get();

  if (!mixed) mixed = Asset::Make<Mesh>(source->GetName() + " (Blended)");
  const auto& shapes = source->GetBlendShapes();
  scratchPositions = source->GetPositions();
  scratchNormals = source->GetNormals();
  for (size_t s = 0; s < shapes.size() && s < blendShapeWeights.size(); ++s) {
    // Weight 50 gives 0.5, so an offset of 0.2 adds 0.1.
    const float w = blendShapeWeights[s] / 100.0f;
    if (w == 0) continue;
    for (size_t v = 0; v < scratchPositions.size(); ++v) scratchPositions[v] += shapes[s].deltaPositions[v] * w;
    if (!shapes[s].deltaNormals.empty())
      for (size_t v = 0; v < scratchNormals.size(); ++v) scratchNormals[v] += shapes[s].deltaNormals[v] * w;
  }
  // Added offsets change a normal's length; zero-length ones are skipped, as normalising them
  // would divide by zero.
  for (auto& n : scratchNormals)
    if (glm::length(n) > 0) n = glm::normalize(n);
  // A change of weights alone skips the full copy. The test must come before mixedSource and
  // mixedVersion are updated below.
  if (mixedSource != source || mixedVersion != source->GetVersion()) {
    mixed->CopyFrom(*source);
    mixed->ClearBlendShapes();
  }
  // Copies keep the scratch buffers' capacity for the next change.
  mixed->SetVertices(scratchPositions, scratchNormals, source->GetUvs());
  mixedSource = source;
  mixedVersion = source->GetVersion();
  mixedWeights = blendShapeWeights;
  return mixed.get();
}

}  // namespace Engine
