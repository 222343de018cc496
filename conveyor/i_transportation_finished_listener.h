#pragma once
// ITransportationFinishedListener: a component that wants to know when the conveyor element on its own
// object has been taken off the belt. The element finds it on its first frame, so the belt never needs
// to know what rides it.

namespace Corvale::Conveyor {

class ITransportationFinishedListener {
 public:
  virtual ~ITransportationFinishedListener() = default;
  virtual void TransportableFinished() = 0;
};

}  // namespace Corvale::Conveyor
