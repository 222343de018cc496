#pragma once
// Game time. Seconds throughout; `DeltaTime` is scaled by the time scale, and reads the fixed step while
// FixedUpdate runs. The world advances these clocks; everything else only reads them.

#include <cstdint>

namespace Engine {

namespace Time {

float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float TimeScale();
/// Negative values are treated as 0.
void SetTimeScale(float scale);
/// Scaled seconds since the world started.
float GetTime();
double TimeAsDouble();
float UnscaledTime();
/// Real seconds since the world started; in a run with a fixed frame time, the sum of unscaled frame times.
double RealtimeSinceStartup();
float FixedTime();
int64_t FrameCount();
int64_t FixedStepCount();
bool InFixedTimeStep();
/// Longest scaled frame time that feeds the fixed steps (avoids a spiral after a stall).
float MaximumDeltaTime();

}  // namespace Time

/// The clocks themselves, written only by the world's frame loop.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedStep = false;
  float maximumDeltaTime = 1.0f / 3.0f;

  static TimeState& Current();
};

}  // namespace Engine
