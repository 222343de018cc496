/*
 * Hands the owning object to the engine; the Engine qualifier is needed because the class shares
 * its name.
 */
#include "core/dont_destroy_on_load.h"

#include "engine/core/world.h"

namespace Corvale::Core {

REFLECT_TYPE(DontDestroyOnLoad) {}

void DontDestroyOnLoad::Awake() { Engine::DontDestroyOnLoad(GetGameObject()); }

}  // namespace Corvale::Core

REFLECT_TYPE(DontDestroyOnLoad) {}

void DontDestroyOnLoad::Awake() { Engine::DontDestroyOnLoad(GetGameObject()); }
