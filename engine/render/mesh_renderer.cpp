#include "engine/render/mesh_renderer.h"

#include <glm/common.hpp>
#include <limits>

#include "engine/core/buffer_pool.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace Engine {

REFLECT_TYPE(MeshRenderer) {
  type.Field("sharedMaterials", &MeshRenderer::sharedMaterials).Field("castShadows", &MeshRenderer::castShadows);
}

// Shots and effects made all the time keep their renderers' lists in reused storage.
MeshRenderer::MeshRenderer()
    : sharedMaterials(BufferPool<Ref<Material>>::Take()), drawnMaterials(BufferPool<Material*>::Take()) {}

MeshRenderer::~MeshRenderer() {
  BufferPool<Ref<Material>>::Give(sharedMaterials);
  BufferPool<Material*>::Give(drawnMaterials);
}

Material* MeshRenderer::GetSharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
  if (sharedMaterials.empty()) sharedMaterials.emplace_back();
  sharedMaterials[0] = material;
  if (!ownMaterials.empty()) ownMaterials[0].reset();
}

Material* MeshRenderer::GetMaterial(size_t index) {
  if (ownMaterials.size() <= index) ownMaterials.resize(index + 1);
  if (!ownMaterials[index]) {
    const Material* source = index < sharedMaterials.size() ? sharedMaterials[index].Get() : nullptr;
    ownMaterials[index] = (source ? *source : DefaultMaterial()).Clone();
  }
  return ownMaterials[index].get();
}

bool MeshRenderer::HasOwnMaterial(size_t index) const {
  return index < ownMaterials.size() && ownMaterials[index] != nullptr;
}

Material* MeshRenderer::GetDrawnMaterial(size_t index) const {
  if (HasOwnMaterial(index)) return ownMaterials[index].get();
  return index < sharedMaterials.size() ? sharedMaterials[index].Get() : nullptr;
}

Color MeshRenderer::GetDrawnColor(size_t index) const {
  if (instanceColor) return *instanceColor;
  const Material* material = GetDrawnMaterial(index);
  return (material ? *material : DefaultMaterial()).GetColor();
}

Mesh* MeshRenderer::GetDrawnMesh() {
  const MeshFilter* filter = GetGameObject()->GetComponent<MeshFilter>();
  return filter ? filter->GetSharedMesh() : nullptr;
}

void MeshRenderer::Collect(RenderQueue& queue) {
  Mesh* mesh = GetDrawnMesh();
  if (!mesh) return;
  const size_t count = std::max(sharedMaterials.size(), ownMaterials.size());
  drawnMaterials.resize(count);
  for (size_t i = 0; i < count; ++i) drawnMaterials[i] = GetDrawnMaterial(i);
  const glm::mat4 model = GetTransform()->GetLocalToWorldMatrix();
  const size_t firstItem = queue.Items().size();
  queue.AddMesh(*mesh, drawnMaterials.data(), drawnMaterials.size(), model, uvOverride);
  if (instanceColor)
    for (size_t i = firstItem; i < queue.Items().size(); ++i) queue.Items()[i].color = instanceColor->ToVec4();
  if (castShadows) {
    // The world box around the mesh's box, from its eight corners.
    const glm::vec3 lo = mesh->GetBoundsMin(), hi = mesh->GetBoundsMax();
    glm::vec3 worldMin(std::numeric_limits<float>::max()), worldMax(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      const glm::vec3 world(model * glm::vec4(local, 1));
      worldMin = glm::min(worldMin, world);
      worldMax = glm::max(worldMax, world);
    }
    queue.AddShadowCaster(worldMin, worldMax);
  }
}

}  // namespace Engine
