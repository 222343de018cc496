#pragma once
// PhysicsMaterial: surface response shared by the colliders that name it (a data asset).

#include "engine/core/asset.h"

namespace Engine {

class PhysicsMaterial final : public Asset {
 public:
  /// Bullet keeps one friction coefficient per object; this is it. Pairs combine by product.
  float friction = 0.6f;
  /// 0 absorbs every bounce, 1 keeps all of it. Pairs combine by product.
  float bounciness = 0.0f;

  REFLECTED(PhysicsMaterial);
};

}  // namespace Engine
