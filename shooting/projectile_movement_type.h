#pragma once
// How a projectile moves: by itself each frame, or by one launch impulse that physics carries on.

#include <cstdint>

namespace Corvale::CorvaleShootSystem {

enum class ProjectileMovementType : int32_t {
  Transform = 0,  ///< moves itself by speed x frame time along its direction
  Rigidbody = 1,  ///< one impulse of speed x direction at set-up; physics moves it
};

}  // namespace Corvale::CorvaleShootSystem
