#include "engine/core/allocation_count.h"

#include "engine/core/internal/allocation_counter.h"

namespace Engine {

bool AllocationsCounted() { return Internal::allocationsCounted.load(std::memory_order_relaxed); }

long AllocationCount() { return Internal::allocationCount.load(std::memory_order_relaxed); }

}  // namespace Engine
