#pragma once
// ICollectable: something the player picks up by touching it. The gun's contact handling calls it, so it
// lives here, below the money pickups (economy/) and the sample runner (level_end/) that carry it.

namespace CorvalePackages::HighScoreLevelEnding {

class ICollectable {
 public:
  virtual ~ICollectable() = default;
  /// The player touched it.
  virtual void OnCollected() = 0;
};

}  // namespace CorvalePackages::HighScoreLevelEnding
