#pragma once
// ICollectable: something the player picks up by touching it.

namespace CorvalePackages::HighScoreLevelEnding {

class ICollectable {
 public:
  virtual ~ICollectable() = default;
  /// The player touched it.
  virtual void OnCollected() = 0;
};

}  // namespace CorvalePackages::HighScoreLevelEnding
