/*
 * Registers the asset's single field, expValue, with the engine's reflection.
 */
#include "obstacles/cube_obstacle_data.h"

REFLECT_TYPE(CubeObstacleData) { type.Field("expValue", &CubeObstacleData::expValue); }
