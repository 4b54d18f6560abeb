#include "foundation/LCheckedAlloc.h"

#include "foundation/LNumeric.h"
#include "winplat/kernel.h"

namespace {

// Requests up to this size are never refused by the memory test.
constexpr uint64_t kUntestedRequest = 1000000;

}  // namespace

uint64_t LGetAvailableMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // A failing call leaves these figures, which let moderate requests pass.
    status.ullAvailVirtual = 4294967295ull;
    status.ullAvailPageFile = UINT64_MAX;
    GlobalMemoryStatusEx(&status);
    return LMin(status.ullAvailVirtual, status.ullAvailPageFile);
}

bool LIsAffordable(uint64_t bytes)
{
    return bytes <= kUntestedRequest || bytes <= LGetAvailableMemory() / 2;
}

void* LCheckedAlloc(uint64_t bytes)
{
    if (!LIsAffordable(bytes))
        return nullptr;
    return LNewArray<unsigned char>(bytes);
}
