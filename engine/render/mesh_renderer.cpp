/*
 * Queues an object's mesh for drawing and, if asked, as a shadow caster. Collect gets the mesh
 * from GetDrawnMesh, reuses the view test and world box held in `placement` while they still
 * apply, and resolves the materials afresh. Own copies in ownMaterials take precedence over
 * sharedMaterials at the same index, and an instance colour overrides the colour of both.
 */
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

// Returns both lists to the pools they were taken from in the constructor.
MeshRenderer::~MeshRenderer() {
  BufferPool<Ref<Material>>::Give(sharedMaterials);
  BufferPool<Material*>::Give(drawnMaterials);
}

Material* MeshRenderer::GetSharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

// Only the copy at index 0 is dropped; copies for other sub-meshes stay in use. The copy is
// destroyed here, so a pointer from GetMaterial(0) must not be kept past this call.
void MeshRenderer::SetSharedMaterial(Material* material) {
  if (sharedMaterials.empty()) sharedMaterials.emplace_back();
  sharedMaterials[0] = material;
  if (!ownMaterials.empty()) ownMaterials[0].reset();
}

Material* MeshRenderer::GetMaterial(size_t index) {
  // Growing the list moves the unique_ptrs but not the materials, so pointers handed out earlier
  // stay valid. Skipped slots remain null and fall back to the shared materials.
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
  // Held by handle: looking the filter up among the object's components every frame would cost more
  // than the rest of drawing a mesh that stands still.
  MeshFilter* meshFilter = filter.Get();
  // While there is no filter, the lookup runs again on each call, so one added later is found.
  if (!meshFilter) filter = meshFilter = GetGameObject()->GetComponent<MeshFilter>();
  return meshFilter ? meshFilter->GetSharedMesh() : nullptr;
}

void MeshRenderer::Collect(RenderQueue& queue) {
  Mesh* mesh = GetDrawnMesh();
  if (!mesh) return;
  const Transform* transform = GetTransform();
  const glm::mat4& model = transform->GetLocalToWorldMatrix();
  // Replacing the whole struct also clears boundsValid and the view result, so neither outlives a
  // move or a mesh change.
  if (placement.transformStamp != transform->GetChangeStamp() || placement.mesh != mesh ||
      placement.meshVersion != mesh->GetVersion())
    placement = {.transformStamp = transform->GetChangeStamp(), .mesh = mesh, .meshVersion = mesh->GetVersion()};
  // A camera change alone repeats just this test; the world box does not depend on the view and is
  // kept.
  if (placement.viewStamp != queue.GetViewStamp()) {
    placement.viewStamp = queue.GetViewStamp();
    placement.inView = queue.IsInView(*mesh, model);
  }
  if (placement.inView) {
    // Materials are plain data that code and tweens write at will: they are read afresh every frame,
    // a few field reads per sub-mesh.
    const size_t count = std::max(sharedMaterials.size(), ownMaterials.size());
    // Either list may be longer: after GetMaterial(2) with one shared material the count is 3, and
    // slot 1 is null, meaning the default material.
    drawnMaterials.resize(count);
    for (size_t i = 0; i < count; ++i) drawnMaterials[i] = GetDrawnMaterial(i);
    // Remembers where this mesh's items begin, so that the instance colour is written to them and
    // not to items queued earlier.
    const size_t firstItem = queue.Items().size();
    queue.AddMesh(*mesh, drawnMaterials.data(), drawnMaterials.size(), model, uvOverride);
    if (instanceColor)
      for (size_t i = firstItem; i < queue.Items().size(); ++i) queue.Items()[i].color = instanceColor->ToVec4();
  }
  // Outside the view test on purpose: an object out of view may still throw its shadow into it.
  if (castShadows) {
    if (!placement.boundsValid) {
      // The world box around the mesh's box, from its eight corners.
      const glm::vec3 lo = mesh->GetBoundsMin(), hi = mesh->GetBoundsMax();
      // Starts inside out, so the first corner sets both ends.
      placement.worldMin = glm::vec3(std::numeric_limits<float>::max());
      placement.worldMax = glm::vec3(-std::numeric_limits<float>::max());
      for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks an end on one axis: 5 is binary 101, giving hi.x, lo.y, hi.z.
        // All eight are needed because a rotation can make any of them the outermost.
        const glm::vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const glm::vec3 world(model * glm::vec4(local, 1));
        placement.worldMin = glm::min(placement.worldMin, world);
        placement.worldMax = glm::max(placement.worldMax, world);
      }
      placement.boundsValid = true;
    }
    queue.AddShadowCaster(placement.worldMin, placement.worldMax);
  }
}

}  // namespace Engine
