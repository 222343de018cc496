// InlineFunction: what it holds is called, moved and destroyed exactly as a std::function would do it,
// and an empty source leaves it empty.

#include "engine/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace Engine {
namespace {

int Twice(int v) { return 2 * v; }

TEST(InlineFunctionTest, CallsWhatItHoldsWithItsCapturesAndArguments) {
  const std::array<int, 10> captured{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // 40 bytes, far past std::function's own room
  InlineFunction<int(int)> sum = [captured](int extra) {
    int total = extra;
    for (int v : captured) total += v;
    return total;
  };
  // 1 to 10 add up to 55, plus the argument 100.
  EXPECT_EQ(sum(100), 155);
  InlineFunction<int(int)> pointer = &Twice;
  EXPECT_EQ(pointer(21), 42);
  int calls = 0;
  // The counter n lives inside the stored callable, so it reaches 2 only if both calls run on the
  // same stored object and not on a copy.
  InlineFunction<void()> mutating = [&calls, n = 0]() mutable { calls = ++n; };
  mutating();
  mutating();
  EXPECT_EQ(calls, 2) << "a mutable callable keeps its state between calls";
}

// An empty source must not be stored as if it were a callable, because the holder would then test
// as full and fail only when called.
TEST(InlineFunctionTest, EmptySourcesLeaveItEmptyAndCallingEmptyThrows) {
  InlineFunction<int(int)> fromEmptyFunction = std::function<int(int)>();
  InlineFunction<int(int)> fromNullPointer = static_cast<int (*)(int)>(nullptr);
  InlineFunction<int(int)> fromNull = nullptr;
  // The source is a holder of another capacity, hence of another type, and its emptiness has to be
  // carried over as well.
  InlineFunction<int(int), 64> fromEmptyHolder = InlineFunction<int(int)>();
  // Goes over addresses, so the list does not have to copy the holders.
  for (const auto* f : {&fromEmptyFunction, &fromNullPointer, &fromNull}) {
    EXPECT_FALSE(*f);
    EXPECT_THROW((*f)(1), std::bad_function_call);
  }
  EXPECT_FALSE(fromEmptyHolder);
  InlineFunction<int(int), 64> fromFullHolder = InlineFunction<int(int)>(&Twice);
  EXPECT_EQ(fromFullHolder(4), 8) << "a smaller holder fits inside a larger one";
}

// The reference count serves as the measure: 1 for the local pointer plus 1 for each capture
// alive, so a leak leaves it too high and a double release too low.
TEST(InlineFunctionTest, MovesAndReleasesItsCapturesExactlyOnce) {
  auto state = std::make_shared<int>(7);
  {
    InlineFunction<int()> first = [state] { return *state; };
    EXPECT_EQ(state.use_count(), 2);
    InlineFunction<int()> second = std::move(first);
    EXPECT_FALSE(first) << "a moved-from holder is empty";  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(state.use_count(), 2) << "a move neither copies nor drops the capture";
    EXPECT_EQ(second(), 7);
    InlineFunction<int()> third;
    // Move assignment into an empty holder, where the line further up tested move construction.
    third = std::move(second);
    EXPECT_EQ(third(), 7);
    EXPECT_EQ(state.use_count(), 2);
    third = [] { return 0; };
    EXPECT_EQ(state.use_count(), 1) << "replacing the callable destroys the old one";
    // Takes the count back to 2, so that the drop to 1 after the null assignment is a real
    // release.
    third = [state] { return *state + 1; };
    third = nullptr;
    EXPECT_EQ(state.use_count(), 1) << "clearing destroys the callable";
    // Left full on purpose: the end of the scope has to release this one.
    InlineFunction<int()> kept = [state] { return *state; };
    EXPECT_EQ(state.use_count(), 2);
  }
  EXPECT_EQ(state.use_count(), 1) << "the holder destroys its callable when it goes";
}

}  // namespace
}  // namespace Engine
