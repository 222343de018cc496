/*
 * Registers the starting fire rate and range with reflection by name.
 */
#include "shooting/shooting_data.h"

REFLECT_TYPE(ShootingData) {
  type.Field("initialFireRate", &ShootingData::initialFireRate)
      .Range(0, 100)
      .Field("initialRange", &ShootingData::initialRange);
}
