/*
 * Enters the light in the current world's renderer while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace Engine {

REFLECT_TYPE(Light) { type.Field("color", &Light::color).Field("intensity", &Light::intensity); }

void Light::OnEnable() { World::Current().GetSubsystem<Renderer>().AddLight(this); }

// FindSubsystem may return null, so disabling without a renderer does nothing.
void Light::OnDisable() {
  if (auto* renderer = World::Current().FindSubsystem<Renderer>()) renderer->RemoveLight(this);
}

}  // namespace Engine
