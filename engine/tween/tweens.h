#pragma once
// Tweens: the game's way to start and stop tweens. Each function returns a Tween handle whose setters
// chain:
//
//   Tweens::LocalMove(transform, {0, 0, 5}, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
//
// Tweens run in the world's TweenManager on scaled game time, from the frame's AfterUpdate. A tween
// takes its start value at its first step after the delay. Targets are handles: a tween whose target is
// destroyed stops on its next step without running its on-complete. A tween whose target is missing
// when it is made is not started; a warning says so and the handle is inert.
//
// Colours, alphas and fills work through a getter and a setter bound to a target object, so that each
// kind of colour holder needs only a one-line wrapper, for example:
//
//   Tween Fade(Image* image, float alpha, float seconds) {
//     return Tweens::AlphaTo(image, [image] { return image->GetColor(); },
//                            [image](const Color& c) { image->SetColor(c); }, alpha, seconds);
//   }
//
// The accessors are only called while the target lives, so they may hold a raw pointer to it.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <type_traits>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_value.h"

namespace Engine {
namespace Tweens {

/// World position to `end` over `duration` seconds.
Tween Move(Ref<Transform> target, const glm::vec3& end, float duration);
Tween LocalMove(Ref<Transform> target, const glm::vec3& end, float duration);
/// One coordinate of the world (or local) position; the other two stay free for other motion.
Tween MoveX(Ref<Transform> target, float end, float duration);
Tween MoveY(Ref<Transform> target, float end, float duration);
Tween MoveZ(Ref<Transform> target, float end, float duration);
Tween LocalMoveX(Ref<Transform> target, float end, float duration);
Tween LocalMoveY(Ref<Transform> target, float end, float duration);
Tween LocalMoveZ(Ref<Transform> target, float end, float duration);

/// World rotation to Euler angles (degrees). Shortest takes the shorter arc to that orientation;
/// Beyond360 interpolates the angles themselves, so a relative (0, 360, 0) turns once around.
Tween Rotate(Ref<Transform> target, const glm::vec3& endEulerDegrees, float duration,
             RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Ref<Transform> target, const glm::vec3& endEulerDegrees, float duration,
                  RotateMode mode = RotateMode::Shortest);

/// Local scale.
Tween Scale(Ref<Transform> target, const glm::vec3& end, float duration);
Tween Scale(Ref<Transform> target, float uniformEnd, float duration);

struct PunchSettings {
  float vibrato = 10;    ///< oscillations per second
  float elasticity = 1;  ///< 0..1: how far each swing goes back past the start
};

/// Shakes the local scale (or local position) by `punch` around its start and ends exactly on the start.
/// Relative and speed-based settings do not apply to punches.
Tween PunchScale(Ref<Transform> target, const glm::vec3& punch, float duration, PunchSettings settings = {});
Tween PunchPosition(Ref<Transform> target, const glm::vec3& punch, float duration, PunchSettings settings = {});

struct JumpSettings {
  float height = 1;  ///< of each hop, above the straight line
  int hops = 1;
};

/// Straight to `end` (world, or local) while y adds the hops.
Tween Jump(Ref<Transform> target, const glm::vec3& end, float duration, JumpSettings settings = {});
Tween LocalJump(Ref<Transform> target, const glm::vec3& end, float duration, JumpSettings settings = {});

/// A colour held by `target`, read and written through the accessors.
Tween ColorTo(Ref<Object> target, TweenCallback<Color()> get, TweenCallback<void(const Color&)> set, const Color& end,
              float duration);
/// Only the alpha of a colour held by `target`; red, green and blue are left as they are.
Tween AlphaTo(Ref<Object> target, TweenCallback<Color()> get, TweenCallback<void(const Color&)> set, float end,
              float duration);
/// A fill amount (kept within 0..1) held by `target`.
Tween FillTo(Ref<Object> target, TweenCallback<float()> get, TweenCallback<void(float)> set, float end, float duration);

/// A number from `from` to `to`, handed to `onValue` at every step; bound to nothing unless SetTarget.
Tween Float(float from, float to, float duration, TweenCallback<void(float)> onValue);

namespace detail {
Tween MakeValue(ObjectId target, bool needsTarget, Engine::detail::TweenValueType type, const glm::vec4& end,
                float duration, Engine::detail::TweenGetter get, Engine::detail::TweenSetter set);

}  // namespace detail

/// Any value that lerps (float, vec2, vec3, vec4, quat (slerp), Color) through a getter and a setter.
template <class T>
Tween To(std::type_identity_t<TweenCallback<T()>> get, std::type_identity_t<TweenCallback<void(const T&)>> set,
         const T& end, float duration) {
  using V = Engine::detail::TweenValueOf<T>;
  return detail::MakeValue({}, false, V::type, V::To(end), duration, Engine::detail::VectorGetter<T>(std::move(get)),
                           Engine::detail::VectorSetter<T>(std::move(set)));
}

/// As To, bound to `target`: it stops when the target is destroyed and is killed with the target's tweens.
template <class T>
Tween To(Ref<Object> target, std::type_identity_t<TweenCallback<T()>> get,
         std::type_identity_t<TweenCallback<void(const T&)>> set, const T& end, float duration) {
  using V = Engine::detail::TweenValueOf<T>;
  return detail::MakeValue(target.Id(), true, V::type, V::To(end), duration,
                           Engine::detail::VectorGetter<T>(std::move(get)),
                           Engine::detail::VectorSetter<T>(std::move(set)));
}

/// Stops every tween of `target`; returns how many. With `complete` each first jumps to its end value
/// and runs its on-complete; without, values stay where they are and nothing runs.
int Kill(Ref<Object> target, bool complete = false);
/// Stops the tweens registered under `id` with Tween::SetId.
int KillById(std::string_view id, bool complete = false);
int KillById(Ref<Object> id, bool complete = false);
/// Stops every tween in the game.
int KillAll(bool complete = false);
/// Whether a tween (waiting, playing or paused) runs on `target`.
bool IsTweening(Ref<Object> target);

}  // namespace Tweens
}  // namespace Engine
