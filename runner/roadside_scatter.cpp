/*
 * Places props once, in Start, as pairs on the two sides of the local z axis, stepping by spacing
 * from startZ to endZ. Each side of each step gets its own slot number, and Hash01 draws the prop,
 * place, turn and scale from separate channels of that slot.
 */
#include "runner/roadside_scatter.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

REFLECT_TYPE(RoadsideScatter) {
  type.Field("props", &RoadsideScatter::props)
      .Field("startZ", &RoadsideScatter::startZ)
      .Field("endZ", &RoadsideScatter::endZ)
      .Field("spacing", &RoadsideScatter::spacing)
      .Field("minX", &RoadsideScatter::minX)
      .Field("maxX", &RoadsideScatter::maxX)
      .Field("minScale", &RoadsideScatter::minScale)
      .Field("maxScale", &RoadsideScatter::maxScale);
}

namespace {

// A well-mixed 0..1 value for (slot, channel): the same inputs give the same value on every run.
float Hash01(uint32_t slot, uint32_t channel) {
  uint32_t h = slot * 0x9E3779B1u ^ (channel + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void RoadsideScatter::Start() {
  std::vector<const Engine::GameObject*> usable;
  for (const auto& prop : props)
    if (prop) usable.push_back(prop.Get());
  // A spacing of 0 would leave z unchanged and the loop endless.
  if (usable.empty() || spacing <= 0 || endZ < startZ) {
    Engine::Log::Warning("RoadsideScatter on '{}': needs props, a spacing above 0 and endZ >= startZ; none are placed",
                         GetName());
    return;
  }
  Engine::Transform* parent = GetTransform();
  uint32_t slot = 0;
  for (float z = startZ; z <= endZ; z += spacing) {
    for (const float side : {-1.0f, 1.0f}) {
      ++slot;
      const auto pick = static_cast<size_t>(Hash01(slot, 0) * static_cast<float>(usable.size())) % usable.size();
      // With minX 6, maxX 14 and a hash of 0.5, x is -10 or 10.
      const float x = side * (minX + (maxX - minX) * Hash01(slot, 1));
      // Shifts by up to 0.4 of the spacing: at spacing 10 that is 4 either way, so neighbouring
      // slots on one side stay about 2 or more apart.
      const float along = z + spacing * 0.8f * (Hash01(slot, 2) - 0.5f);
      const float turn = 360.0f * Hash01(slot, 3);
      const float scale = minScale + (maxScale - minScale) * Hash01(slot, 4);
      Engine::GameObject* prop = Engine::Instantiate(*usable[pick], parent);
      Engine::Transform* tr = prop->GetTransform();
      // The template's own position, rotation and scale stay as the base that the drawn values
      // build on.
      tr->SetLocalPosition(tr->GetLocalPosition() + glm::vec3(x, 0, along));
      tr->SetLocalRotation(Engine::EulerToQuat({0, turn, 0}) * tr->GetLocalRotation());
      tr->SetLocalScale(tr->GetLocalScale() * scale);
    }
  }
}
