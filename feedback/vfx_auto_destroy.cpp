#include "feedback/vfx_auto_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

REFLECT_TYPE(VfxAutoDestroy) {}

void VfxAutoDestroy::Start() {
  for (Engine::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<Engine::ParticleSystem>())
    systems.emplace_back(system);
}

void VfxAutoDestroy::LateUpdate() {
  // LateUpdate follows every system's simulation of this frame, so the object goes the frame the last
  // particle dies.
  for (const Engine::Ref<Engine::ParticleSystem>& system : systems)
    if (system && system->IsAlive()) return;
  if (!GetGameObject()->IsDestroyRequested()) Engine::Destroy(GetGameObject());
}
