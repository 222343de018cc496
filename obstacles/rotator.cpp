/*
 * Turns its object every frame by rotateDir times speed times ten degrees per second: speed 3 with
 * (0, 1, 0) gives 30 about y.
 */
#include "obstacles/rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

REFLECT_TYPE(Rotator) { type.Field("speed", &Rotator::speed).Field("rotateDir", &Rotator::rotateDir); }

namespace {

constexpr float DEGREES_PER_UNIT = 10;

}  // namespace

void Rotator::Update() { GetTransform()->Rotate(rotateDir * speed * Engine::Time::DeltaTime() * DEGREES_PER_UNIT); }
