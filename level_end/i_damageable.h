#pragma once
// IDamageable: what the sample projectile of the level end hurts.

namespace CorvalePackages::HighScoreLevelEnding {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(int damageAmount) = 0;
};

}  // namespace CorvalePackages::HighScoreLevelEnding
