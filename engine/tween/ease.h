#pragma once
// Eases: maps of normalised time 0..1 to progress, 0 at the start and 1 at the end. Back and elastic
// eases leave 0..1 on the way; every ease ends exactly at 1.

#include <cstdint>

namespace Engine {

enum class Ease : uint8_t {
  Unset,  ///< the library's default, DEFAULT_EASE
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Custom,  ///< a keyframed AnimationCurve, set with Tween::SetEase(curve)
};

/// The ease a tween uses when none is set.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

/// Progress at normalised time `t` (0..1). Unset evaluates the default ease; Custom evaluates as Linear
/// because the curve lives with the tween.
float EvaluateEase(Ease ease, float t);

}  // namespace Engine
