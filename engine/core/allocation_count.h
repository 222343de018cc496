#pragma once
// Heap allocations of the program, for the profiler and for the tests that hold a steady frame to
// allocating nothing. Only a program that links the `allocation_hook` library (the game, the allocation
// tests) counts them: it replaces the global operator new with one that counts each call. Under
// AddressSanitizer, which owns operator new itself, nothing is counted.

namespace Engine {

/// True in a program whose operator new counts; false elsewhere, and in a sanitizer build.
bool AllocationsCounted();
/// operator new calls since the program started; 0 where they are not counted.
long AllocationCount();
/// For finding what still allocates in a stretch that should not: while on, in a counting program started
/// with the environment variable RS_ALLOCATION_BACKTRACES set, each allocation writes its call stack to
/// the standard error (tools/allocation-sites groups and names them). Does nothing otherwise.
void TraceAllocations(bool on);

}  // namespace Engine
