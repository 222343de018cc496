#pragma once
// CameraNoise: shake for the virtual camera on the same object. Its profile's offsets, scaled by the
// amplitude gain, go on top of the camera's pose; the frequency gain speeds the noise clock up or down.

#include "engine/camera/noise_profile.h"
#include "engine/core/component.h"

namespace Engine {

class CameraNoise final : public Component {
 public:
  Ref<NoiseProfile> noiseProfile;
  float amplitudeGain = 1;
  float frequencyGain = 1;

  /// This frame's offsets, already scaled by the amplitude gain; zero without a profile.
  NoiseOffsets GetOffsets() const;
  double GetNoiseTime() const { return noiseTime; }

  void Awake() override;
  /// Advances the noise clock by scaled game time times the frequency gain, so that a change of gain
  /// changes the speed from here on instead of jumping to another point of the pattern.
  void LateUpdate() override;

  REFLECTED(CameraNoise);

 private:
  double noiseTime = 0;
  double seed = 0;
  mutable bool warnedNoProfile = false;
};

}  // namespace Engine
