#include "tests/render_plugin/failing_new.h"

#include <cstddef>
#include <new>

namespace {

bool g_failing = false;

// The blocks come from the throwing forms, so that the ordinary delete and
// delete[] (and the sanitizer's bookkeeping) stay right for them.
template <typename Allocate>
void* AllocateUnlessFailing(Allocate allocate)
{
    if (g_failing)
        return nullptr;
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

namespace vtest {

FailingNew::FailingNew() { g_failing = true; }
FailingNew::~FailingNew() { g_failing = false; }

}  // namespace vtest

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateUnlessFailing([size] { return ::operator new(size); });
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateUnlessFailing([size] { return ::operator new[](size); });
}
