#pragma once
// For the tests that hold a steady frame to allocating nothing: their programs link the engine's
// counting operator new (allocation_count.h). Under AddressSanitizer, which owns operator new itself,
// nothing is counted; the test command runs these programs again in a build without it.

#include "engine/core/allocation_count.h"

/// At the top of an allocation test: skips it where allocations cannot be counted.
#define RS_REQUIRE_ALLOCATION_COUNT()  \
  if (!::Engine::AllocationsCounted()) \
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer; the plain build of ./test runs this"
