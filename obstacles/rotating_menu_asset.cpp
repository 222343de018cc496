/*
 * Turns its object a little every frame, scaled by the frame time so that the speed does not
 * depend on the frame rate.
 */
#include "obstacles/rotating_menu_asset.h"

#include <glm/vec3.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"

REFLECT_TYPE(RotatingMenuAsset) {}

namespace {

constexpr glm::vec3 TURN_DEGREES_PER_SECOND{0, 0, -20};

}  // namespace

void RotatingMenuAsset::Update() { GetTransform()->Rotate(TURN_DEGREES_PER_SECOND * Engine::Time::DeltaTime()); }
