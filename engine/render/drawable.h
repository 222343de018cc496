#pragma once
// Drawable: the base of components that put something on screen. While active and enabled a drawable
// is listed with the world's Renderer, which asks it for its draws once per frame.

#include "engine/core/component.h"
#include "engine/render/render_queue.h"

namespace Engine {

class Drawable : public Component {
 public:
  /// Adds this frame's draws to `queue`.
  virtual void Collect(RenderQueue& queue) = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Drawable() = default;
};

}  // namespace Engine
