/*
 * Turns the progress of a camera blend into the weight of the incoming camera. Cuts are settled
 * first, then the time is clamped and the style picks a polynomial or the custom keys. The
 * built-in curves run from exactly 0 to exactly 1, while a custom curve starts and ends wherever
 * its keys do.
 */
#include "engine/camera/camera_blend.h"

#include <algorithm>

namespace Engine {

REFLECT_ENUM(CameraBlendStyle, {{"Cut", CameraBlendStyle::Cut},
                                {"EaseInOut", CameraBlendStyle::EaseInOut},
                                {"EaseIn", CameraBlendStyle::EaseIn},
                                {"EaseOut", CameraBlendStyle::EaseOut},
                                {"HardIn", CameraBlendStyle::HardIn},
                                {"HardOut", CameraBlendStyle::HardOut},
                                {"Linear", CameraBlendStyle::Linear},
                                {"Custom", CameraBlendStyle::Custom}});

REFLECT_TYPE(BlendCurveKey) { type.Field("time", &BlendCurveKey::time).Field("value", &BlendCurveKey::value); }

REFLECT_TYPE(CameraBlendDefinition) {
  type.Field("style", &CameraBlendDefinition::style)
      .Field("time", &CameraBlendDefinition::time)
      .Field("customCurve", &CameraBlendDefinition::customCurve);
}

namespace {

// Keys must be in rising time order, since the first key not before `t` ends the segment. Outside
// the keys the nearest end value holds. With keys (0, 0), (0.5, 0.8) and (1, 1), `t` = 0.25 gives
// 0.8 * 0.25 / 0.5 = 0.4.
float EvaluateCurve(const std::vector<BlendCurveKey>& keys, float t) {
  if (keys.empty()) return t;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const BlendCurveKey& a = keys[i - 1];
    const BlendCurveKey& b = keys[i];
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
  }
  return keys.back().value;
}

}  // namespace

float CameraBlendDefinition::Evaluate(float t) const {
  if (IsCut()) return 1;
  t = std::clamp(t, 0.0f, 1.0f);
  // "Ease" styles start or stop gently and meet the other end at linear speed; "hard" styles are cubic
  // and so linger longer at their slow end.
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1;
    case CameraBlendStyle::EaseInOut:
      return t * t * (3 - 2 * t);
    case CameraBlendStyle::EaseIn:
      // The slope is 0 at the start and 1 at the end. Halfway this gives 0.375, where HardIn gives
      // 0.125.
      return t * t * (2 - t);
    case CameraBlendStyle::EaseOut: {
      const float u = 1 - t;
      // EaseIn run backwards from the far end, so halfway gives 1 - 0.375 = 0.625.
      return 1 - u * u * (2 - u);
    }
    case CameraBlendStyle::HardIn:
      return t * t * t;
    case CameraBlendStyle::HardOut: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case CameraBlendStyle::Linear:
      return t;
    case CameraBlendStyle::Custom:
      return EvaluateCurve(customCurve, t);
  }
  return t;
}

}  // namespace Engine
