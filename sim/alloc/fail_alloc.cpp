// The replaced nothrow operator new. It forwards to the ordinary operator
// new, so that what it hands out is released by the ordinary delete (and a
// checking allocator sees matching pairs).
#include "sim/alloc/fail_alloc.h"

#include <new>

namespace {

constexpr std::size_t kNoFailure = static_cast<std::size_t>(-1);

std::size_t g_allocations = 0;
std::size_t g_failAt = kNoFailure;

bool NextAllocationFails() {
    const std::size_t index = g_allocations++;
    if (index == g_failAt) {
        g_failAt = kNoFailure;
        return true;
    }
    return false;
}

} // namespace

namespace simalloc {

void FailNthNothrowAllocation(std::size_t nth) {
    g_failAt = g_allocations + nth;
}

void StopFailingAllocations() {
    g_failAt = kNoFailure;
}

std::size_t NothrowAllocations() {
    return g_allocations;
}

} // namespace simalloc

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (NextAllocationFails()) {
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (NextAllocationFails()) {
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
