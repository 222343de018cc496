// The counting global operator new of the `allocation_hook` library: a program that links it counts
// every allocation (see allocation_count.h). Not part of the engine library, so that a program chooses
// it; without it, operator new is the standard library's and nothing is counted.

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#include <unistd.h>
#define RS_ALLOCATION_BACKTRACES_AVAILABLE 1
#endif

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/internal/allocation_counter.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace {
[[maybe_unused]] const bool counting = (Engine::Internal::allocationsCounted.store(true), true);
}  // namespace

namespace {

/// One allocation's size and call stack on the standard error, written without allocating.
void WriteBacktrace([[maybe_unused]] std::size_t size) {
#if defined(RS_ALLOCATION_BACKTRACES_AVAILABLE)
  // backtrace() may allocate the first time it runs; that allocation is counted but not traced.
  static thread_local bool writing = false;
  if (writing) return;
  writing = true;
  void* frames[48];
  const int depth = backtrace(frames, 48);
  char head[48];
  const int length = std::snprintf(head, sizeof head, "allocation %zu\n", size);
  if (length > 0) (void)!write(STDERR_FILENO, head, static_cast<std::size_t>(length));
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  (void)!write(STDERR_FILENO, "end\n", 4);
  writing = false;
#endif
  // Without execinfo (the browser build) there are no call stacks to write; allocations are still counted.
}

}  // namespace

void* operator new(std::size_t size) {
  Engine::Internal::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (Engine::Internal::allocationsTraced.load(std::memory_order_relaxed)) WriteBacktrace(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif
