#include "failing_allocation.h"

#include <cstddef>
#include <new>

namespace {

bool g_fail = false;
size_t g_count = 0;

}  // namespace

namespace vtest {

FailingAllocations::FailingAllocations() { g_fail = true; }
FailingAllocations::~FailingAllocations() { g_fail = false; }

size_t CountNothrowArrayAllocations() { return g_count; }

}  // namespace vtest

// The blocks come from the ordinary new[], so the ordinary delete[] (and the
// sanitizer's bookkeeping) stays right for them.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    ++g_count;
    if (g_fail)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
