/*
 * Replaces the program's global new and delete, so that each allocation made through them adds one
 * to an atomic counter. Allocations reads that running total, and a benchmark compares two
 * readings.
 */
#include "benchmarks/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> count{0};

void* Allocate(std::size_t size) {
    count.fetch_add(1, std::memory_order_relaxed);
    // Zero bytes become one, because malloc(0) may return null, which would be taken here for
    // exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {
uint64_t Allocations() { return count.load(std::memory_order_relaxed); }
}  // namespace bench
