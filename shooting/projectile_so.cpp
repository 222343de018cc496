/*
 * Registers a projectile asset's fields with reflection under their own names, so that they can be
 * found by name.
 */
#include "shooting/projectile_so.h"

namespace Corvale::CorvaleShootSystem {

REFLECT_TYPE(ProjectileSO) {
  type.Field("projectilePrefab", &ProjectileSO::projectilePrefab)
      .Field("projectileSpeed", &ProjectileSO::projectileSpeed)
      .Field("power", &ProjectileSO::power)
      .Field("fireParticleOffset", &ProjectileSO::fireParticleOffset);
}

}  // namespace Corvale::CorvaleShootSystem
