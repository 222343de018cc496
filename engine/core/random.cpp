/*
 * Draws every random number from one shared generator, so the order of calls decides which caller
 * gets which value. InitState restarts the sequence, and both Range functions and Value take their
 * bits through NextBits.
 */
#include "engine/core/random.h"

namespace Engine::Random {
namespace {

// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform and build.
struct Generator {
  uint64_t s[4];

  void Seed(uint64_t seed) {
    for (auto& word : s) {
      // Each word mixes a different value one-to-one, so at most one word can be zero; an all-zero
      // state would only ever yield zeros.
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& State() {
  static Generator generator = [] {
    Generator g;
    // Without InitState the sequence is that of seed 0.
    g.Seed(0);
    return g;
  }();
  return generator;
}

}  // namespace

void InitState(uint64_t seed) { State().Seed(seed); }
uint64_t NextBits() { return State().Next(); }

int Range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, because the span of two ints can exceed int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // `limit` is a multiple of the span. For a span of 10 it ends in ...610, and the draws from
  // there up to ...615 are repeated.
  uint64_t bits;
  do bits = NextBits();
  while (bits >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float Value() {
  // 24 random bits over 2^24 - 1 so that both ends are reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

}  // namespace Engine::Random
