// Raising events allocates nothing, nested raises and handlers that unsubscribe included.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/event.h"
#include "tests/support/allocation_counter.h"

namespace Engine::Testing {
namespace {

TEST(EventAllocationTest, RaisingAllocatesNothing) {
  RS_REQUIRE_ALLOCATION_COUNT();
  Event<int> event;
  std::array<long, 4> sums{};
  for (size_t i = 0; i < sums.size(); ++i) event.Add([&sums, i](int value) { sums[i] += value; });
  std::vector<Delegate<int>> removable;
  for (int i = 0; i < 64; ++i) removable.push_back(event.Add([](int) {}));
  size_t next = 0;
  // The depth check ends the recursion after one nested raise. Both the nested and the outer call
  // remove a handler, so the 64 removable ones are gone after 32 raises and the other 18 run
  // without them.
  event.Add([&](int depth) {
    if (depth == 0) event.Raise(1);
    if (next < removable.size()) event.Remove(removable[next++]);
  });
  // Adding handlers may allocate, so counting starts only after the setup.
  const long before = AllocationCount();
  for (int i = 0; i < 50; ++i) event.Raise(0);
  EXPECT_EQ(AllocationCount() - before, 0);
  // The outer raise adds 0 and the nested one 1, hence 50.
  EXPECT_EQ(sums[0], 50) << "each raise ran its nested raise once";
  EXPECT_EQ(event.Count(), sums.size() + 1) << "the removable handlers are gone";
}

}  // namespace
}  // namespace Engine::Testing
