#pragma once
// IConveyorElement: a piece of the belt that reacts to being hit. Nothing implements it yet; it is the
// seam for belt pieces that take shots.

namespace Corvale::Conveyor {

class IConveyorElement {
 public:
  virtual ~IConveyorElement() = default;
  virtual void Hit(int power) = 0;
};

}  // namespace Corvale::Conveyor
