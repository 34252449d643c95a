#pragma once
// Counts the heap allocations of the program while counting is on.

namespace bench {
void CountAllocations(bool on);
long Allocations();
}  // namespace bench
