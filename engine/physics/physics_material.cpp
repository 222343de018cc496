/*
 * Registers friction and bounciness with reflection under those field names.
 */
#include "engine/physics/physics_material.h"

namespace Engine {

REFLECT_TYPE(PhysicsMaterial) {
  type.Field("friction", &PhysicsMaterial::friction).Field("bounciness", &PhysicsMaterial::bounciness);
}

}  // namespace Engine
