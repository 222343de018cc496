#pragma once
// TransportableElement: puts its object on the conveyor belt once, when the gun draws level with it or
// touches it: a jump onto the belt's centre line a little ahead, then the belt carries it until a
// machine takes it off. A pickup without power, and an element switched off, stay where they are.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/wired_event.h"
#include "shooting/gun_controller.h"
#include "shooting/i_transportable.h"

namespace Corvale::Conveyor {

class TransportableElement : public Engine::Component, public ITransportable {
 public:
  int numJumps = 1;
  /// Height of each hop.
  float jumpPower = 4;
  /// Seconds of the jump.
  float jumpDuration = 1;
  /// Landing height above the centre line.
  float yOffSetOnConveyor = 0;
  /// How far ahead (world z) of its own position it lands.
  float zOffSetOnConveyor = 5;
  /// Keep the rotation it has during the jump; else turn to customRotOnConveyor (Euler degrees).
  bool useSelfRotOnConveyor = true;
  glm::vec3 customRotOnConveyor{0.0f};
  /// Raised when it has landed on the belt.
  Engine::WiredEvent<> onTransportationStart;
  /// Raised when a machine has taken it off.
  Engine::WiredEvent<> onTransportationFinished;

  void MoveToConveyor() override;
  /// Boards the belt once the gun's z has reached its own.
  void AutoCollect();
  void OnTransportationFinished() override;
  /// Set once, when it leaves for the belt: an element boards only once.
  bool IsTransportationStarted() const { return isTransportationStarted; }

  void Start() override;
  void Update() override;

  REFLECTED(TransportableElement);

 private:
  void Landed(glm::vec3 target);

  bool isTransportationStarted = false;
  /// Found again when it is gone, so that a scene without a gun makes none.
  Engine::Ref<GunController> gunController;
  bool warnedNoConveyor = false;
};

}  // namespace Corvale::Conveyor
