#include "feedback/vfx_auto_destroy.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

REFLECT_TYPE(VfxAutoDestroy) {}

void VfxAutoDestroy::LateUpdate() {
  // LateUpdate follows every system's simulation of this frame, so the object goes the frame the last
  // particle dies. The tree is asked each frame into one shared list, so that an effect keeps no list
  // of its own to build for each clone.
  static std::vector<Engine::ParticleSystem*> systems;
  systems.clear();
  GetGameObject()->GetComponentsInChildren(systems);
  for (const Engine::ParticleSystem* system : systems)
    if (system->IsAlive()) return;
  if (!GetGameObject()->IsDestroyRequested()) Engine::Destroy(GetGameObject());
}
