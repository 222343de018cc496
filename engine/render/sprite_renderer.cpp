/*
 * Queues one quad per sprite each time Collect runs, oriented either by its transform or by the
 * camera's axes.
 */
#include "engine/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/render/primitive_mesh.h"

namespace Engine {

REFLECT_TYPE(SpriteRenderer) {
  type.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("faceCamera", &SpriteRenderer::faceCamera);
}

void SpriteRenderer::Collect(RenderQueue& queue) {
  const Mesh* quad = GetPrimitiveMesh(PrimitiveType::Quad);
  DrawKey key;
  key.mesh = quad;
  key.texture = sprite.Get();
  key.flags = DrawTransparent | DrawTwoSided;
  const Transform* t = GetTransform();
  glm::mat4 model;
  if (faceCamera) {
    const CameraView& view = queue.GetView();
    const glm::vec3 scale = t->GetLossyScale();
    // The camera's axes replace the transform's rotation, so only its scale and position still
    // count.
    model = glm::mat4(glm::vec4(view.right * scale.x, 0), glm::vec4(view.up * scale.y, 0),
                      glm::vec4(view.forward * scale.z, 0), glm::vec4(t->GetPosition(), 1));
  } else {
    model = t->GetLocalToWorldMatrix();
  }
  // Multiplied on the right, size applies before the model's own scale: size 2 under scale 3 gives
  // 6 units.
  model = glm::scale(model, glm::vec3(size, 1));
  queue.Add(key, model, color.ToVec4());
}

}  // namespace Engine
