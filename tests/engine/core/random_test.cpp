/*
 * Checks the bounds of the random ranges and that a seed fixes the sequence. The draws come from
 * one shared state, so each test seeds it first.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Engine {
namespace {

TEST(RandomTest, WholeRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
  Random::InitState(7);
  std::set<int> seen;
  // With five possible values, 2000 draws leave practically no chance of missing one, and the
  // fixed seed makes each run the same.
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
  for (int i = 0; i < 2000; ++i) {
    const float value = Random::Range(1.0f, 2.0f);
    ASSERT_GE(value, 1.0f);
    ASSERT_LE(value, 2.0f);
  }
}

TEST(RandomTest, TheSameSeedRepeatsTheSameSequence) {
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<uint64_t> values;
    for (int i = 0; i < 8; ++i) values.push_back(Random::NextBits());
    return values;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

}  // namespace
}  // namespace Engine
