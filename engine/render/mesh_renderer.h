#pragma once
// MeshRenderer: draws the mesh of its object's MeshFilter with a list of materials, one per sub-mesh.
//
// Shared versus own materials: GetSharedMaterial() is the asset that many renderers may use; changing
// it changes them all. GetMaterial() gives this renderer its own copy of it, made on the first call and
// used for drawing from then on, so that a tint reaches only this object. Setting a shared material
// drops the copy. A tint that is all an object changes (a shot's colour) is cheaper as an instance
// colour: no copy is made, and the object still draws in its material's batch.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"

namespace Engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Drawable {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  std::vector<Ref<Material>> sharedMaterials;
  /// Whether the mesh casts a soft shadow on the ground (see ground_shadow.h).
  bool castShadows = false;

  /// The first material asset; null when none is set.
  Material* GetSharedMaterial() const;
  void SetSharedMaterial(Material* material);
  /// This renderer's own copy of material `index` (of the default material when unset), made on first use.
  Material* GetMaterial(size_t index = 0);
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  /// Whether material `index` has been copied for this renderer.
  bool HasOwnMaterial(size_t index = 0) const;
  /// What is drawn for sub-mesh `index`: the own copy, else the shared material (null: default).
  Material* GetDrawnMaterial(size_t index) const;

  /// Draws every vertex with texture coordinate `uv` (a block cut from a textured model shows its
  /// spot of the texture) while the mesh itself stays shared with every other block.
  void SetInstanceUv(glm::vec2 uv) { uvOverride = {uv.x, uv.y, 1, 0}; }
  void ClearInstanceUv() { uvOverride = glm::vec4(0.0f); }
  bool HasInstanceUv() const { return uvOverride.z > 0.5f; }
  glm::vec2 GetInstanceUv() const { return {uvOverride.x, uvOverride.y}; }

  /// Draws every sub-mesh in `color` in place of its material's colour, without a material copy.
  void SetInstanceColor(const Color& color) { instanceColor = color; }
  void ClearInstanceColor() { instanceColor.reset(); }
  /// The colour sub-mesh `index` is drawn in: the instance colour when set, else the drawn material's.
  Color GetDrawnColor(size_t index) const;

  void Collect(RenderQueue& queue) override;

  REFLECTED(MeshRenderer);

 protected:
  /// The mesh to draw; the skinned renderer replaces it.
  virtual Mesh* GetDrawnMesh();

 private:
  /// What drawing works out from the mesh's box under the transform, kept until the transform moves,
  /// the mesh changes or the view does: most things in a scene stand still from frame to frame, and
  /// testing their box against the view and the ground is the dearest part of drawing them.
  struct Placement {
    uint64_t transformStamp = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    uint64_t viewStamp = 0;
    bool inView = false;
    bool boundsValid = false;
    glm::vec3 worldMin{0.0f}, worldMax{0.0f};  ///< the world box around the mesh's box
  };

  std::vector<std::unique_ptr<Material>> ownMaterials;
  std::vector<Material*> drawnMaterials;  ///< reused every frame
  glm::vec4 uvOverride{0.0f};
  std::optional<Color> instanceColor;
  Placement placement;
  Ref<MeshFilter> filter;  ///< the object's filter, once found
};

}  // namespace Engine
