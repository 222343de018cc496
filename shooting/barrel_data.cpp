/*
 * Turns a power value into a colour by walking the steps from the last to the first.
 */
#include "shooting/barrel_data.h"

#include "engine/core/log.h"

REFLECT_TYPE(BarrelProperty) {
  type.Field("power", &BarrelProperty::power).Field("barrelColor", &BarrelProperty::barrelColor);
}

REFLECT_TYPE(BarrelData) {
  type.Field("power", &BarrelData::power).Field("barrelProperties", &BarrelData::barrelProperties);
}

Engine::Color BarrelData::GetBarrelColor(int powerValue) const {
  if (barrelProperties.empty()) {
    Engine::Log::Warning("BarrelData '{}': barrelProperties is empty; the barrel stays white", GetName());
    return Engine::Color::White();
  }
  // Going backwards relies on the ascending order: with steps at 0, 10 and 20, power 15 passes
  // over 20 and stops at 10.
  for (auto step = barrelProperties.rbegin(); step != barrelProperties.rend(); ++step)
    if (step->power <= powerValue) return step->barrelColor;
  return barrelProperties.front().barrelColor;
}
