#include "engine/camera/camera_noise.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {

REFLECT_TYPE(CameraNoise) {
  type.Field("noiseProfile", &CameraNoise::noiseProfile)
      .Field("amplitudeGain", &CameraNoise::amplitudeGain)
      .Field("frequencyGain", &CameraNoise::frequencyGain);
}

void CameraNoise::Awake() {
  // Seeded from the id rather than the game's generator, so that adding shake does not change what
  // the game's own random draws produce in a seeded run.
  seed = static_cast<double>(GetId().index % 4096) * 97.13;
}

void CameraNoise::LateUpdate() { noiseTime += static_cast<double>(Time::DeltaTime()) * frequencyGain; }

NoiseOffsets CameraNoise::GetOffsets() const {
  const NoiseProfile* profile = noiseProfile.Get();
  if (!profile) {
    if (amplitudeGain != 0 && !warnedNoProfile) {
      warnedNoProfile = true;
      Log::Warning("camera noise '{}': no noise profile; it does not shake", GetName());
    }
    return {};
  }
  NoiseOffsets offsets = profile->Evaluate(noiseTime, seed);
  offsets.position *= amplitudeGain;
  offsets.rotationDegrees *= amplitudeGain;
  return offsets;
}

}  // namespace Engine
