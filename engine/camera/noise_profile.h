#pragma once
// NoiseProfile: six channels of smooth noise for camera shake, three of position and three of rotation.
// Each channel sums a few layers of a smooth noise function, so designers mix slow sway with fast jitter.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/asset.h"

namespace Engine {

/// Smooth 1D gradient noise in [-1, 1]: 0 at whole numbers, about one swing per unit of `x`.
float SmoothNoise(double x);

struct NoiseLayer {
  float frequency = 1;  ///< swings per second
  float amplitude = 0;  ///< world units for position channels, degrees for rotation channels

  REFLECTED(NoiseLayer);
};

struct NoiseOffsets {
  glm::vec3 position{0.0f};         ///< camera-local: x right, y up, z forward
  glm::vec3 rotationDegrees{0.0f};  ///< camera-local Euler angles
};

class NoiseProfile final : public Asset {
 public:
  std::vector<NoiseLayer> positionX, positionY, positionZ;
  std::vector<NoiseLayer> rotationX, rotationY, rotationZ;

  /// The offsets at `time` seconds of noise time; `seed` shifts the pattern so cameras differ.
  NoiseOffsets Evaluate(double time, double seed) const;
  /// The largest offset each channel can reach: the sum of its layers' |amplitude|.
  NoiseOffsets GetRange() const;

  /// The designer default: a handheld "6D Shake" of small positional and rotational jitter.
  static std::unique_ptr<NoiseProfile> MakeSixDShake();

  REFLECTED(NoiseProfile);
};

}  // namespace Engine
