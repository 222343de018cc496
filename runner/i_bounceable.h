#pragma once
// IBounceable: something on the road that pushes the runner back when the runner touches it.

class IBounceable {
 public:
  virtual ~IBounceable() = default;
  virtual void PlayerBounceBack() = 0;
};
