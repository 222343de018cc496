#pragma once
// AnimationCurve: a designer-drawn curve of keyframes joined by cubic Hermite segments. As a tween's
// custom ease it maps normalised time 0..1 to progress.

#include <optional>
#include <vector>

namespace Engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  /// Slopes (value per unit of time) arriving at and leaving the key; unset ones are computed so that
  /// the curve passes smoothly through its neighbours (one-sided slopes at the first and last key).
  std::optional<float> inTangent = std::nullopt;
  std::optional<float> outTangent = std::nullopt;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// The straight line from (0, 0) to (1, 1).
  static AnimationCurve Linear();

  /// The curve's value at `time`; before the first key the first value, after the last key the last value.
  /// An empty curve is 0 everywhere.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys; }

 private:
  struct Resolved {
    float time, value, inTangent, outTangent;
  };
  std::vector<Keyframe> keys;
  std::vector<Resolved> resolved;
};

}  // namespace Engine
