#pragma once
// A world with a few helpers for reading transforms in tests. Frames of 1/64 s keep the sums of frame
// times exact in floats, so that "half-way at half the time" can be checked tightly.

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

class TweenTest : public WorldTest {
 protected:
  static constexpr float FRAME = 1.0f / 64.0f;

  static Transform* Make(const char* name = "target") { return GameObject::Create(name)->GetTransform(); }
  /// Runs frames of FRAME seconds for `seconds` (a multiple of FRAME).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
  static float Yaw(const Transform* t) {
    const float y = QuatToEuler(t->GetRotation()).y;
    return y > 359.99f ? y - 360.0f : y;
  }
};

}  // namespace Engine::Testing
