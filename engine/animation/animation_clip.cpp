/*
 * Evaluates keyed transform curves and readies clips for playback. Prepare puts events and keys in
 * time order, which the binary search in Evaluate depends on, so it has to run before a curve is
 * sampled. The order is checked again on each call, while the content warnings are given on the
 * first one only.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

REFLECT_ENUM(CurveProperty, {{"Position", CurveProperty::Position},
                             {"Rotation", CurveProperty::Rotation},
                             {"Scale", CurveProperty::Scale}});

REFLECT_TYPE(AnimationEvent) {
  type.Field("time", &AnimationEvent::time)
      .Field("function", &AnimationEvent::function)
      .Field("intParameter", &AnimationEvent::intParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("stringParameter", &AnimationEvent::stringParameter);
}

REFLECT_TYPE(CurveKey) { type.Field("time", &CurveKey::time).Field("value", &CurveKey::value); }

REFLECT_TYPE(TransformCurve) {
  type.Field("path", &TransformCurve::path)
      .Field("property", &TransformCurve::property)
      .Field("keys", &TransformCurve::keys);
}

REFLECT_TYPE(AnimationClip) {
  type.Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("events", &AnimationClip::events)
      .Field("curves", &AnimationClip::curves);
}

namespace {
// Below this a clip has no duration to speak of; it plays as a single instant.
constexpr float MIN_LENGTH = 1e-4f;
}  // namespace

glm::vec3 TransformCurve::Evaluate(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than the time. The two returns above rule out both ends of the list,
  // so the key before it exists too. With keys 0 at 0 s and 10 at 2 s, a time of 0.5 gives t =
  // 0.25 and the value 2.5.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& key) { return t < key.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float t = span > 0 ? (time - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * t;
}

float AnimationClip::GetPlayableLength() const { return std::max(length, MIN_LENGTH); }

void AnimationClip::Prepare() {
  const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // The stable sort keeps events of equal time in their authored order, which is also the order
  // they fire in when playing forward. A list already in order is left untouched.
  if (!std::is_sorted(events.begin(), events.end(), byTime)) std::stable_sort(events.begin(), events.end(), byTime);
  for (TransformCurve& curve : curves)
    if (!std::is_sorted(curve.keys.begin(), curve.keys.end(), byTime))
      std::stable_sort(curve.keys.begin(), curve.keys.end(), byTime);
  if (prepared) return;
  prepared = true;
  if (length < MIN_LENGTH)
    Log::Warning("clip '{}': length {} s is not positive; it plays as an instant", GetName(), length);
  for (const AnimationEvent& event : events)
    if (event.time < 0 || event.time > GetPlayableLength())
      Log::Warning("clip '{}': event '{}' at {} s lies outside the clip's {} s; it fires at the nearer end", GetName(),
                   event.function, event.time, length);
}

}  // namespace Engine
