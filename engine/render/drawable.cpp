/*
 * Lists drawables with the renderer and gathers a frame's draws into a queue of items, each with a
 * key, a depth and a sequence number. Begin has to run first, because the later calls measure
 * depth and visibility against the view it stores. Meshes and glyphs are reduced to single items
 * through Add, while AddGroup makes one item for many instances that the caller fills in.
 * Materials are turned into keys here, with a shared default standing in for a missing one.
 */
#include "engine/render/drawable.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace Engine {

void Drawable::OnEnable() { World::Current().GetSubsystem<Renderer>().AddDrawable(this); }

void Drawable::OnDisable() {
  if (auto* renderer = World::Current().FindSubsystem<Renderer>()) renderer->RemoveDrawable(this);
}

void RenderQueue::Begin(const CameraView& cameraView) {
  // Compared before the view is overwritten below. The stamp moves on the first call and whenever
  // the matrix or size differs, so an unchanged stamp means the same view.
  if (viewStamp == 0 || cameraView.viewProjection != view.viewProjection || cameraView.viewSize != view.viewSize)
    ++viewStamp;
  view = cameraView;
  items.clear();
  groupInstances.clear();
  shadowCasters.clear();
  sequence = 0;
}

void RenderQueue::AddShadowCaster(const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
  shadowCasters.push_back({boundsMin, boundsMax});
}

void RenderQueue::Add(const DrawKey& key, const glm::mat4& model, const glm::vec4& color, const glm::vec4& emission,
                      const glm::vec3* sortPoint) {
  // Without a sort point the model's translation is used. Depth is the distance along the view's
  // forward axis, not the straight-line distance.
  const glm::vec3 at = sortPoint ? *sortPoint : glm::vec3(model[3]);
  items.push_back({.key = key,
                   .model = model,
                   .color = color,
                   .emission = emission,
                   .depth = glm::dot(at - view.position, view.forward),
                   .sequence = sequence++});
}

std::span<DrawInstance> RenderQueue::AddGroup(const DrawKey& key, const glm::vec3& sortPoint, size_t count) {
  if (count == 0) return {};
  // The item stores an index because growing the vector can move its storage. For the same reason
  // the returned span must be filled before the next AddGroup or Begin. With 5 instances present
  // and a count of 3, first is 5 and the span covers 5 to 7.
  const size_t first = groupInstances.size();
  groupInstances.resize(first + count);
  items.push_back({.key = key,
                   .depth = glm::dot(sortPoint - view.position, view.forward),
                   .sequence = sequence++,
                   .groupFirst = static_cast<uint32_t>(first),
                   .groupCount = static_cast<uint32_t>(count)});
  return {groupInstances.data() + first, count};
}

void RenderQueue::AddGlyph(const Texture& atlas, const glm::mat4& labelModel, glm::vec2 glyphMin, glm::vec2 glyphMax,
                           glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
  DrawKey key;
  key.mesh = GetPrimitiveMesh(PrimitiveType::Quad);
  key.texture = &atlas;
  key.flags = DrawTransparent | DrawTwoSided | DrawText;
  // The unit quad is centred on its origin: move it to the glyph's centre and stretch it to the glyph.
  const glm::vec2 centre = (glyphMin + glyphMax) * 0.5f, size = glyphMax - glyphMin;
  glm::mat4 model = labelModel;
  // A glyph from (0, 0) to (0.5, 1) has its centre at (0.25, 0.5), which the label's matrix
  // carries into the world; the x and y axes are then scaled by 0.5 and 1.
  model[3] = labelModel * glm::vec4(centre, 0, 1);
  model[0] *= size.x;
  model[1] *= size.y;
  const glm::vec3 labelOrigin(labelModel[3]);
  // Sorting by the label's origin gives all glyphs of one label the same depth, leaving the
  // sequence number to tell them apart.
  Add(key, model, color, glm::vec4(0.0f), &labelOrigin);
  // Add has just pushed this glyph's item, so back() is the right one. The rectangle is kept as
  // corner plus size, not as two corners.
  items.back().uvRect = {uvMin, uvMax - uvMin};
}

// Errs towards true: a box beyond no single side may still miss the view, but a box that reaches
// into it is not rejected. Comparing with w instead of dividing by it keeps corners behind the
// camera usable.
bool RenderQueue::IsInView(const Mesh& mesh, const glm::mat4& model) const {
  // Outside when every corner of the mesh's box lies beyond one and the same side of the clip volume.
  const glm::mat4 toClip = view.viewProjection * model;
  const glm::vec3 lo = mesh.GetBoundsMin(), hi = mesh.GetBoundsMax();
  int beyond[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 c =
        toClip * glm::vec4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1);
    beyond[0] += c.x < -c.w;
    beyond[1] += c.x > c.w;
    beyond[2] += c.y < -c.w;
    beyond[3] += c.y > c.w;
    beyond[4] += c.z < -c.w;
    beyond[5] += c.z > c.w;
  }
  return std::none_of(std::begin(beyond), std::end(beyond), [](int count) { return count == 8; });
}

void RenderQueue::AddMesh(const Mesh& mesh, Material* const* materials, size_t materialCount, const glm::mat4& model,
                          const glm::vec4& uvOverride) {
  const auto& subMeshes = mesh.GetSubMeshes();
  for (size_t i = 0; i < subMeshes.size(); ++i) {
    if (subMeshes[i].indexCount == 0) continue;
    // The last material covers any remaining submeshes: three submeshes with two materials use 0,
    // 1 and 1. An empty list or a null entry leads to the default material.
    Material* chosen = materialCount ? materials[std::min(i, materialCount - 1)] : nullptr;
    if (chosen) chosen->AdvanceScroll(view.deltaTime, view.frame);
    const Material* material = chosen ? chosen : &DefaultMaterial();
    const Color emission = material->emission;
    Add(MakeDrawKey(mesh, static_cast<uint32_t>(i), *material), model, material->color.ToVec4(),
        glm::vec4(emission.r, emission.g, emission.b, 0));
    items.back().uvOverride = uvOverride;
  }
}

const Material& DefaultMaterial() {
  static std::unique_ptr<Material> material = Asset::Make<Material>("Default");
  return *material;
}

// Colour and emission stay out of the key and travel with each item, so materials differing only
// in those share a key. The key holds plain pointers, so mesh and texture must outlive its use.
DrawKey MakeDrawKey(const Mesh& mesh, uint32_t subMesh, const Material& material) {
  DrawKey key;
  key.mesh = &mesh;
  key.subMesh = subMesh;
  key.texture = material.mainTexture.Get();
  key.flags = static_cast<uint8_t>((material.lit ? DrawLit : 0) | (material.transparent ? DrawTransparent : 0) |
                                   (material.twoSided ? DrawTwoSided : 0));
  const glm::vec2 offset = material.GetEffectiveTextureOffset();
  key.uvTransform = {material.textureScale.x, material.textureScale.y, offset.x, offset.y};
  return key;
}

}  // namespace Engine
