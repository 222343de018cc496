/*
 * Takes an object to the belt once and reports both ends of the ride. Update polls the gun's
 * position through AutoCollect, and others may call MoveToConveyor directly; either way the end of
 * the jump calls Landed, which puts the object on the belt's list. OnTransportationFinished later
 * passes the end of the ride on to the wired handlers and to the listener found in Start.
 */
#include "conveyor/transportable_element.h"

#include "conveyor/conveyor.h"
#include "conveyor/i_transportation_finished_listener.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "shooting/collectable_barrel.h"

namespace Corvale::Conveyor {

REFLECT_TYPE(TransportableElement) {
  type.Field("numJumps", &TransportableElement::numJumps)
      .Field("jumpPower", &TransportableElement::jumpPower)
      .Field("jumpDuration", &TransportableElement::jumpDuration)
      .Field("yOffSetOnConveyor", &TransportableElement::yOffSetOnConveyor)
      .Field("zOffSetOnConveyor", &TransportableElement::zOffSetOnConveyor)
      .Field("useSelfRotOnConveyor", &TransportableElement::useSelfRotOnConveyor)
      .Field("customRotOnConveyor", &TransportableElement::customRotOnConveyor)
      .Field("onTransportationStart", &TransportableElement::onTransportationStart)
      .Field("onTransportationFinished", &TransportableElement::onTransportationFinished)
      .Method("MoveToConveyor", &TransportableElement::MoveToConveyor)
      .Method("OnTransportationFinished", &TransportableElement::OnTransportationFinished);
}

void TransportableElement::Start() {
  // The listener is captured as a raw pointer, which holds as long as that component stays on this
  // object.
  if (auto* listener = GetComponent<ITransportationFinishedListener>())
    onTransportationFinished.AddListener([listener] { listener->TransportableFinished(); });
}

void TransportableElement::Update() { AutoCollect(); }

void TransportableElement::AutoCollect() {
  if (isTransportationStarted) return;
  if (!gunController) gunController = Engine::FindObjectOfType<GunController>();
  // Being level is enough, and so is being past: an element at z 40 still boards if the gun steps
  // from 39.9 to 40.2 in one frame.
  if (gunController && gunController->GetTransform()->GetPosition().z >= GetTransform()->GetPosition().z)
    MoveToConveyor();
}

void TransportableElement::MoveToConveyor() {
  // Switched off, it waits for its owner to switch it on (a voxel block still in its wall).
  if (isTransportationStarted || !IsEnabled()) return;
  // Returns without marking the element as started, so a pickup that gains power later can still
  // board.
  if (auto* pickup = GetComponent<CollectableBarrel>(); pickup && pickup->GetPower() <= 0) return;
  Conveyor* conveyor = Conveyor::IsPresent() ? Conveyor::I() : nullptr;
  Engine::Transform* centre = conveyor ? conveyor->GetConveyorCenterRefTr() : nullptr;
  if (!centre) {
    // Without a belt to land on it stays where it is; said once, not every frame the gun is past it.
    if (!warnedNoConveyor)
      Engine::Log::Warning(
          "TransportableElement '{}': there is no conveyor belt with a centre line in the scene; it stays "
          "where it is",
          GetGameObject()->GetName());
    warnedNoConveyor = true;
    return;
  }
  // Set only once a belt is certain, so an element turned away above is tried again on later
  // frames.
  isTransportationStarted = true;
  // The collider stays off during the jump, so no machine's trigger can take the object before it
  // is on the belt's list. Landed switches it back on.
  if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(false);
  Engine::Transform* transform = GetTransform();
  // A tween still running on this transform would compete with the jump for its position.
  Engine::Tweens::Kill(transform);
  const glm::vec3 centrePosition = centre->GetPosition();
  // Only x and y come from the centre line; z is the element's own plus the offset. With the
  // centre at x 3, y 1 and the element at z 40, the default offsets give (3, 1, 45).
  const glm::vec3 target{centrePosition.x, centrePosition.y + yOffSetOnConveyor,
                         transform->GetPosition().z + zOffSetOnConveyor};
  Engine::Tweens::Jump(transform, target, jumpDuration, {.height = jumpPower, .hops = numJumps})
      .OnComplete([self = Engine::Ref<TransportableElement>(this), target] {
        // The object may be destroyed in mid-jump, so the reference is checked before use.
        if (self) self->Landed(target);
      });
  if (!useSelfRotOnConveyor) Engine::Tweens::Rotate(transform, customRotOnConveyor, jumpDuration);
}

void TransportableElement::Landed(glm::vec3 target) {
  if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(true);
  // The belt is looked up again because it may have gone during the jump.
  if (Conveyor::IsPresent()) Conveyor::I()->AddElementToConveyor(GetTransform());
  // Placed exactly on the target before the event, so its handlers see the landing position.
  GetTransform()->SetPosition(target);
  onTransportationStart.Invoke();
}

void TransportableElement::OnTransportationFinished() { onTransportationFinished.Invoke(); }

}  // namespace Corvale::Conveyor
