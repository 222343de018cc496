/*
 * Hands a component's routines, delayed calls and on/off changes to the current World, naming the
 * component as their owner. Name and transform are taken from its game object, so those two need
 * one attached, while SetEnabled and IsActiveAndEnabled also work without.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::GetTransform() const { return gameObject->GetTransform(); }

const std::string& Component::GetName() const { return gameObject->GetName(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // The flag is already stored by now. Without an active game object, or once destruction is
  // requested, nothing more happens: the World is told just of changes that switch a live
  // component on or off.
  if (!gameObject || !gameObject->ActiveInHierarchy() || destroyRequested) return;
  World& world = World::Current();
  if (value) {
    world.ActivateComponent(*this);
  } else {
    world.DeactivateComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { World::Current().StopRoutines(*this); }

void Component::Invoke(std::string_view method, float delaySeconds) {
  World::Current().Invoke(*this, method, delaySeconds, 0);
}
void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  World::Current().Invoke(*this, method, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view method) { World::Current().CancelInvoke(*this, method); }
void Component::CancelInvoke() { World::Current().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return World::Current().IsInvoking(*this, method); }

}  // namespace Engine
