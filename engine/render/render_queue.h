#pragma once
// RenderQueue: what the drawable components hand the renderer each frame. Items with equal keys are
// drawn together as one instanced batch; the per-item colour, emission and texture-coordinate override
// travel with each instance, so materials that differ only in those still share a batch. Text goes in
// as one item per glyph (a quad showing its corner of the font's atlas), so that every label of a font
// is one batch.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class Texture;

/// DrawText: blended after every other blended draw, back to front among themselves, so that labels
/// stay readable over smoke and sparks and the glyphs of one font make one batch.
enum DrawFlagBits : uint8_t { DrawLit = 1, DrawTransparent = 2, DrawTwoSided = 4, DrawText = 8 };

struct DrawKey {
  const Mesh* mesh = nullptr;
  uint32_t subMesh = 0;
  const Texture* texture = nullptr;  ///< null: plain white
  uint8_t flags = 0;
  glm::vec4 uvTransform{1, 1, 0, 0};  ///< scale xy, offset zw

  friend bool operator==(const DrawKey&, const DrawKey&) = default;
};

/// One instance of a batch, as the GPU takes it.
struct DrawInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 emission{0.0f};
  /// xy: the texture coordinate every vertex of this instance takes, when z is 1 (z 0: the mesh's own).
  glm::vec4 uvOverride{0.0f};
  /// The part of the texture the mesh's own coordinates span: offset xy, size zw (a glyph's spot in the atlas).
  glm::vec4 uvRect{0, 0, 1, 1};
};

struct DrawItem {
  DrawKey key;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 emission{0.0f};
  glm::vec4 uvOverride{0.0f};  ///< as in DrawInstance
  glm::vec4 uvRect{0, 0, 1, 1};
  float depth = 0;        ///< distance along the camera's forward; transparent items sort by it
  uint32_t sequence = 0;  ///< order of submission
  /// A group (AddGroup): its instances in the queue's group instances, drawn instead of the item's own.
  uint32_t groupFirst = 0, groupCount = 0;
  bool IsGroup() const { return groupCount > 0; }
};

/// The camera a frame is drawn from.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  glm::ivec2 viewSize{540, 960};
  float time = 0;  ///< game seconds
  float deltaTime = 0;
  int64_t frame = 0;
};

class RenderQueue {
 public:
  /// Empties the queue, keeping its storage.
  void Begin(const CameraView& cameraView);
  const CameraView& GetView() const { return view; }
  /// Changes whenever a frame is seen from another place, direction, lens or view size than the frame
  /// before, and never goes back to an earlier value: a drawable keeps what it worked out against the view
  /// (whether it is in sight) while this stays.
  uint64_t GetViewStamp() const { return viewStamp; }

  /// One draw; transparent items sort by their model origin unless `sortPoint` names another point.
  void Add(const DrawKey& key, const glm::mat4& model, const glm::vec4& color, const glm::vec4& emission = glm::vec4(0),
           const glm::vec3* sortPoint = nullptr);
  /// Every sub-mesh of `mesh` with the matching material of `materials` (the last one repeats;
  /// null entries use the default material). Advances the materials' texture scroll. The caller leaves
  /// out a mesh that is not in view (IsInView). `uvOverride` as in DrawItem: one texture coordinate for
  /// the whole mesh, so that blocks cut from one textured model share one mesh and one batch.
  void AddMesh(const Mesh& mesh, Material* const* materials, size_t materialCount, const glm::mat4& model,
               const glm::vec4& uvOverride = glm::vec4(0.0f));

  /// `count` draws of `key` that sort as one item at `sortPoint` (the quads of a particle system, which
  /// are drawn together from back to front with everything else blended): the caller fills the returned
  /// instances, which hold until the next AddGroup. A group of none adds nothing.
  std::span<DrawInstance> AddGroup(const DrawKey& key, const glm::vec3& sortPoint, size_t count);
  const std::vector<DrawInstance>& GetGroupInstances() const { return groupInstances; }

  /// One glyph of a label: the built-in Quad stretched over `glyphMin`..`glyphMax` (the label's local
  /// x-y units) under `labelModel`, showing `uvMin`..`uvMax` of `atlas`. Sorted by the label's origin.
  void AddGlyph(const Texture& atlas, const glm::mat4& labelModel, glm::vec2 glyphMin, glm::vec2 glyphMax,
                glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);

  /// A box (world space) that casts a shadow on the ground this frame.
  void AddShadowCaster(const glm::vec3& boundsMin, const glm::vec3& boundsMax);

  /// Whether any of `mesh`'s box under `model` may be seen from the view; false when the box lies wholly
  /// outside it (behind the camera, past its far plane or off to a side).
  bool IsInView(const Mesh& mesh, const glm::mat4& model) const;

  std::vector<DrawItem>& Items() { return items; }
  struct ShadowCaster {
    glm::vec3 boundsMin, boundsMax;
  };
  const std::vector<ShadowCaster>& GetShadowCasters() const { return shadowCasters; }

 private:
  CameraView view;
  uint64_t viewStamp = 0;
  std::vector<DrawItem> items;
  std::vector<DrawInstance> groupInstances;
  std::vector<ShadowCaster> shadowCasters;
  uint32_t sequence = 0;
};

/// The material drawn where none is set: plain white, lit.
const Material& DefaultMaterial();
/// The key and colours that `material` gives a sub-mesh.
DrawKey MakeDrawKey(const Mesh& mesh, uint32_t subMesh, const Material& material);

}  // namespace Engine
