#pragma once
// Counts the heap allocations of the benchmark program, so that a benchmark can show a path allocates nothing.

#include <cstdint>

namespace bench {

// Allocations made by any thread since the program started.
uint64_t Allocations();

}  // namespace bench
