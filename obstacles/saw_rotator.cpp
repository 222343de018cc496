/*
 * Turns the object each frame by an angle scaled with frame time, keeping the rate independent of
 * frame rate.
 */
#include "obstacles/saw_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

REFLECT_TYPE(SawRotator) { type.Field("speed", &SawRotator::speed).Field("rotateDir", &SawRotator::rotateDir); }

void SawRotator::Update() { GetTransform()->Rotate(rotateDir * speed * Engine::Time::DeltaTime()); }
