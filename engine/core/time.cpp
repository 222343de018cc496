/*
 * Keeps one set of clocks and answers each time query from it. While inFixedStep is set, both
 * delta queries and the scaled time read the fixed clock instead of the frame clock.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace Engine {

TimeState& TimeState::Current() {
  static TimeState state;
  return state;
}

namespace Time {

float DeltaTime() {
  const TimeState& t = TimeState::Current();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float UnscaledDeltaTime() {
  const TimeState& t = TimeState::Current();
  return t.inFixedStep ? t.fixedDeltaTime : t.unscaledDeltaTime;
}
float FixedDeltaTime() { return TimeState::Current().fixedDeltaTime; }
// The floor keeps the step above zero: a request for 0 stores 0.0001.
void SetFixedDeltaTime(float seconds) { TimeState::Current().fixedDeltaTime = std::max(seconds, 0.0001f); }
float TimeScale() { return TimeState::Current().timeScale; }
void SetTimeScale(float scale) { TimeState::Current().timeScale = std::max(scale, 0.0f); }
float GetTime() {
  const TimeState& t = TimeState::Current();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
// Stays in double for deadlines; a float near 131072 seconds can only move in steps of about
// 0.016.
double TimeAsDouble() {
  const TimeState& t = TimeState::Current();
  return t.inFixedStep ? t.fixedTime : t.time;
}
float UnscaledTime() { return static_cast<float>(TimeState::Current().unscaledTime); }
// Unlike TimeAsDouble, this does not switch clocks inside a fixed step.
double RealtimeSinceStartup() { return TimeState::Current().unscaledTime; }
float FixedTime() { return static_cast<float>(TimeState::Current().fixedTime); }
int64_t FrameCount() { return TimeState::Current().frameCount; }
int64_t FixedStepCount() { return TimeState::Current().fixedStepCount; }
bool InFixedTimeStep() { return TimeState::Current().inFixedStep; }
float MaximumDeltaTime() { return TimeState::Current().maximumDeltaTime; }

}  // namespace Time
}  // namespace Engine
