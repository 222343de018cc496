#pragma once
// How the brain moves from one live virtual camera to the next: a style and a time.

#include <vector>

#include "engine/core/type_builder.h"

namespace Engine {

/// The numbers are the ones content and game code use: cut 0 ... custom 7.
enum class CameraBlendStyle {
  Cut = 0,
  EaseInOut = 1,
  EaseIn = 2,
  EaseOut = 3,
  HardIn = 4,
  HardOut = 5,
  Linear = 6,
  Custom = 7
};

/// A point of a custom blend curve: progress `value` at normalised time `time` (both usually 0..1).
struct BlendCurveKey {
  float time = 0;
  float value = 0;

  REFLECTED(BlendCurveKey);
};

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;                            ///< seconds; 0 or less is a cut
  std::vector<BlendCurveKey> customCurve{};  ///< for Custom: keys joined linearly; empty is linear

  REFLECTED(CameraBlendDefinition);

  /// Weight of the incoming camera at normalised time `t` (clamped to 0..1); a cut is 1 at once.
  float Evaluate(float t) const;
  bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0; }
};

}  // namespace Engine
