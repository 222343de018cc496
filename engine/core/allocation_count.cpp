/*
 * Reads the shared allocation counters with relaxed atomics, as plain figures that order no other
 * memory.
 */
#include "engine/core/allocation_count.h"

#include <cstdlib>

#include "engine/core/internal/allocation_counter.h"

namespace Engine {

bool AllocationsCounted() { return Internal::allocationsCounted.load(std::memory_order_relaxed); }

long AllocationCount() { return Internal::allocationCount.load(std::memory_order_relaxed); }

void TraceAllocations(bool on) {
  // Looked up once, at the first call; later changes to the environment have no effect.
  static const bool wanted = std::getenv("RS_ALLOCATION_BACKTRACES") != nullptr;
  Internal::allocationsTraced.store(on && wanted && AllocationsCounted(), std::memory_order_relaxed);
}

}  // namespace Engine
