// The counting global operator new of the `allocation_hook` library: a program that links it counts
// every allocation (see allocation_count.h). Not part of the engine library, so that a program chooses
// it; without it, operator new is the standard library's and nothing is counted.

#include <cstdlib>
#include <new>

#include "engine/core/internal/allocation_counter.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace {
[[maybe_unused]] const bool counting = (Engine::Internal::allocationsCounted.store(true), true);
}  // namespace

void* operator new(std::size_t size) {
  Engine::Internal::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif
