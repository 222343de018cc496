#pragma once
// Seeded random numbers. One generator for the game, so that a run with a seed repeats exactly.

#include <cstdint>

namespace Engine::Random {

void InitState(uint64_t seed);
/// A whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// A float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
/// A float in [0, 1].
float Value();
uint64_t NextBits();

}  // namespace Engine::Random
