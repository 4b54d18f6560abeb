#pragma once
// Allocation failure on demand: while a FailingAllocations lives, every
// non-throwing new[] of the test program (the library's LNewArray) yields
// null. The test program replaces that operator (failing_allocation.cpp);
// otherwise it allocates as always, counting its calls.
#include <cstddef>

namespace vtest {

// How many non-throwing new[] the test program has made so far.
size_t CountNothrowArrayAllocations();

class FailingAllocations
{
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace vtest
