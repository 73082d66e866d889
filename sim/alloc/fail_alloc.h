// Failing allocations from outside the code under test: a program linking
// this library replaces the global nothrow operator new, and natively that
// definition also serves the shared libraries it loads (the plug-in). Each
// nothrow allocation is counted; one chosen allocation can be made to fail.
#pragma once

#include <cstddef>

namespace simalloc {

// Makes the nth nothrow allocation from now fail (0: the next one), once.
void FailNthNothrowAllocation(std::size_t nth);
// No allocation fails any more.
void StopFailingAllocations();
// Nothrow allocations made since the program started.
std::size_t NothrowAllocations();

} // namespace simalloc
