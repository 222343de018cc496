#pragma once
// Counts every operator new of the program that links it, for the tests that hold a steady frame to
// allocating nothing. Under AddressSanitizer, which owns operator new itself, nothing is counted; the
// test command runs these programs again in a build without it.

namespace Engine::Testing {

/// False in a sanitizer build: AllocationCount() then stays 0.
bool AllocationsCounted();
/// operator new calls since the program started.
long AllocationCount();

}  // namespace Engine::Testing

/// At the top of an allocation test: skips it where allocations cannot be counted.
#define RS_REQUIRE_ALLOCATION_COUNT()                                                  \
  if (!::Engine::Testing::AllocationsCounted())                                         \
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer; the plain build of ./test runs this"
