#include "shooting/shooting_data.h"

REFLECT_TYPE(ShootingData) {
  type.Field("initialFireRate", &ShootingData::initialFireRate).Field("initialRange", &ShootingData::initialRange);
}
