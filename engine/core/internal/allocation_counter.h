#pragma once
// The counter that the counting operator new (allocation_hook.cpp) adds to and AllocationCount() reads.
// Constant-initialised, so that allocations made while other statics are built are counted too.

#include <atomic>

namespace Engine::Internal {

inline constinit std::atomic<long> allocationCount{0};
inline constinit std::atomic<bool> allocationsCounted{false};
/// Set by TraceAllocations: the counting operator new writes each allocation's call stack.
inline constinit std::atomic<bool> allocationsTraced{false};

}  // namespace Engine::Internal
