/*
 * Computes camera shake as a pure function of time and seed, so the same inputs give the same
 * offsets. Each of the six channels adds up its layers, and each layer samples one shared noise
 * function at its own speed and shift. That function blends two ramps whose slopes come from
 * hashing the neighbouring whole numbers, so no table or generator state is kept.
 */
#include "engine/camera/noise_profile.h"

#include <cmath>
#include <cstdint>

namespace Engine {

REFLECT_TYPE(NoiseLayer) { type.Field("frequency", &NoiseLayer::frequency).Field("amplitude", &NoiseLayer::amplitude); }

REFLECT_TYPE(NoiseProfile) {
  type.Field("positionX", &NoiseProfile::positionX)
      .Field("positionY", &NoiseProfile::positionY)
      .Field("positionZ", &NoiseProfile::positionZ)
      .Field("rotationX", &NoiseProfile::rotationX)
      .Field("rotationY", &NoiseProfile::rotationY)
      .Field("rotationZ", &NoiseProfile::rotationZ);
}

namespace {

// A gradient in [-1, 1] for each lattice point, from a 64-bit mix of its index.
float Gradient(int64_t lattice) {
  // The mix is done unsigned because its sums and products are meant to wrap, which also gives
  // negative lattice points a defined result.
  uint64_t h = static_cast<uint64_t>(lattice) + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  h ^= h >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 / 2^53: zero
  // gives -1 and the middle of the range gives 0.
  return static_cast<float>(static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

// The shift per layer keeps two layers of equal frequency from reading the same stretch and merely
// adding up. A channel without layers gives 0.
float Channel(const std::vector<NoiseLayer>& layers, double time, double phase) {
  float sum = 0;
  for (size_t i = 0; i < layers.size(); ++i)
    sum += layers[i].amplitude * SmoothNoise(time * layers[i].frequency + phase + 37.31 * static_cast<double>(i));
  return sum;
}

// A negative amplitude only flips its layer, so sizes are summed: 0.08 and 0.03 reach at most
// 0.11.
float Range(const std::vector<NoiseLayer>& layers) {
  float sum = 0;
  for (const NoiseLayer& layer : layers) sum += std::abs(layer.amplitude);
  return sum;
}

}  // namespace

float SmoothNoise(double x) {
  // Rounding down, not towards zero, keeps `f` from going negative: -0.25 lies in cell -1 with `f`
  // = 0.75.
  const double cell = std::floor(x);
  const auto f = static_cast<float>(x - cell);
  const auto lattice = static_cast<int64_t>(cell);
  // This weight goes from 0 to 1 with no slope at either end, so neighbouring cells join without a
  // kink; at `f` = 0.5 it is 0.5.
  const float w = f * f * f * (f * (f * 6 - 15) + 10);
  // Between lattice points the two gradient ramps blend; their blend never exceeds 1/2 in size (at the
  // midpoint), so doubling it keeps the noise within [-1, 1].
  const float value = (1 - w) * Gradient(lattice) * f + w * Gradient(lattice + 1) * (f - 1);
  return 2 * value;
}

NoiseOffsets NoiseProfile::Evaluate(double time, double seed) const {
  // Each channel reads a far-apart stretch of the same noise, so the six do not move together.
  return {.position = {Channel(positionX, time, seed + 1000.5), Channel(positionY, time, seed + 2000.5),
                       Channel(positionZ, time, seed + 3000.5)},
          .rotationDegrees = {Channel(rotationX, time, seed + 4000.5), Channel(rotationY, time, seed + 5000.5),
                              Channel(rotationZ, time, seed + 6000.5)}};
}

NoiseOffsets NoiseProfile::GetRange() const {
  return {.position = {Range(positionX), Range(positionY), Range(positionZ)},
          .rotationDegrees = {Range(rotationX), Range(rotationY), Range(rotationZ)}};
}

std::unique_ptr<NoiseProfile> NoiseProfile::MakeSixDShake() {
  auto profile = Asset::Make<NoiseProfile>("6D Shake");
  profile->positionX = {{.frequency = 2.1f, .amplitude = 0.08f}, {.frequency = 7.3f, .amplitude = 0.03f}};
  profile->positionY = {{.frequency = 1.7f, .amplitude = 0.08f}, {.frequency = 6.1f, .amplitude = 0.03f}};
  profile->positionZ = {{.frequency = 1.3f, .amplitude = 0.05f}};
  profile->rotationX = {{.frequency = 2.6f, .amplitude = 0.8f}, {.frequency = 8.9f, .amplitude = 0.3f}};
  profile->rotationY = {{.frequency = 2.2f, .amplitude = 0.8f}, {.frequency = 7.7f, .amplitude = 0.3f}};
  profile->rotationZ = {{.frequency = 1.9f, .amplitude = 0.5f}};
  return profile;
}

}  // namespace Engine
