#pragma once
// SkinnedMeshRenderer: a mesh renderer with its own mesh reference and blend-shape weights. Weight 100
// adds a shape's offsets in full; the mixed mesh is rebuilt only when a weight changes.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace Engine {

class SkinnedMeshRenderer final : public MeshRenderer {
 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  Ref<Mesh> sharedMesh;
  std::string primitive;  ///< a built-in mesh by name, used while `sharedMesh` is unset ("Door")
  std::vector<float> blendShapeWeights;

  Mesh* GetSharedMesh() const;
  /// 0 when the index is out of range.
  float GetBlendShapeWeight(int index) const;
  /// Weights are 0..100 by convention, not clamped; an index the mesh does not have is logged and ignored.
  void SetBlendShapeWeight(int index, float weight);

  REFLECTED(SkinnedMeshRenderer);

 protected:
  Mesh* GetDrawnMesh() override;

 private:
  std::unique_ptr<Mesh> mixed;
  std::vector<float> mixedWeights;
  const Mesh* mixedSource = nullptr;
  uint64_t mixedVersion = 0;
  std::vector<glm::vec3> scratchPositions, scratchNormals;
};

}  // namespace Engine
