#pragma once
// ITransportable: something that can ride the conveyor belt. The player's contacts put it on the belt;
// a conveyor machine tells it when it has been taken off.

namespace Corvale::Conveyor {

class ITransportable {
 public:
  virtual ~ITransportable() = default;
  /// Jumps onto the belt, once.
  virtual void MoveToConveyor() = 0;
  /// A machine has taken it off the belt.
  virtual void OnTransportationFinished() = 0;
};

}  // namespace Corvale::Conveyor
