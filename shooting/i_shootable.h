#pragma once
// IShootable: the one way a projectile hurts anything. Gates, pickups, obstacles, voxels, hexes and
// targets implement it; a projectile finds it on the object whose trigger it entered.

namespace Corvale::CorvaleShootSystem {

class IShootable {
 public:
  virtual ~IShootable() = default;
  /// The object was hit by a projectile carrying `damage`.
  virtual void TakeDamage(int damage) = 0;
};

}  // namespace Corvale::CorvaleShootSystem
