#pragma once
// Memory figures for the checked allocations: while a ForcedMemory lives,
// GlobalMemoryStatusEx reports the given available virtual memory and page
// file (or fails); the host's figures return when it goes.
#include <cstdint>

#include "winplat/kernel.h"
#include "winplat/testing.h"

namespace vtest {

class ForcedMemory
{
public:
    ForcedMemory(uint64_t available_virtual, uint64_t available_page_file)
    {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        status.ullAvailVirtual = available_virtual;
        status.ullAvailPageFile = available_page_file;
        winplat::test::ForceMemoryStatus(&status);
    }
    // A GlobalMemoryStatusEx that fails.
    static ForcedMemory Failing() { return ForcedMemory(); }
    ~ForcedMemory()
    {
        winplat::test::ForceMemoryStatus(nullptr);
        winplat::test::FailMemoryStatus(false);
    }
    ForcedMemory(const ForcedMemory&) = delete;
    ForcedMemory& operator=(const ForcedMemory&) = delete;

private:
    ForcedMemory() { winplat::test::FailMemoryStatus(true); }
};

// Little memory: every request above 1,000,000 bytes is refused.
constexpr uint64_t kScarceMemory = 1000000;

}  // namespace vtest
