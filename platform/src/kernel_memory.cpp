// GlobalMemoryStatusEx from the host's memory figures (/proc/meminfo).
#include <stdio.h>
#include <string.h>

#include <mutex>

#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/testing.h"

namespace {

// Test override. fail makes every call fail; forced returns the stored values instead of the
// host's. fail is checked first and wins.
struct MemoryOverride {
    std::mutex lock;
    bool forced = false;
    bool fail = false;
    MEMORYSTATUSEX values{};
};

MemoryOverride& Override()
{
    static MemoryOverride o;
    return o;
}

// The user-mode address space of a 64-bit Windows process: 128 TiB.
constexpr ULONGLONG kTotalVirtual = 128ull << 40;

// Reads "Name:   value kB" lines; returns bytes, or 0 when absent.
struct MemInfo {
    ULONGLONG total = 0, available = 0, swap_total = 0, swap_free = 0;
};

bool ReadMemInfo(MemInfo* info)
{
    FILE* file = fopen("/proc/meminfo", "r");
    if (!file)
        return false;
    char line[256];
    while (fgets(line, sizeof line, file)) {
        unsigned long long kb = 0;
        char name[64];
        // A line such as "MemTotal:   16384 kB" gives name MemTotal and kb 16384, which is
        // 16777216 bytes. Lines without a name, colon and number are skipped.
        if (sscanf(line, "%63[^:]: %llu", name, &kb) != 2)
            continue;
        ULONGLONG bytes = kb * 1024ull;
        if (strcmp(name, "MemTotal") == 0)
            info->total = bytes;
        else if (strcmp(name, "MemAvailable") == 0)
            info->available = bytes;
        else if (strcmp(name, "SwapTotal") == 0)
            info->swap_total = bytes;
        else if (strcmp(name, "SwapFree") == 0)
            info->swap_free = bytes;
    }
    fclose(file);
    // Only MemTotal is required; a missing MemAvailable leaves available memory at 0.
    return info->total != 0;
}

// Address space the process has reserved (VmSize), for the free virtual figure.
ULONGLONG ProcessVirtualSize()
{
    FILE* file = fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    ULONGLONG bytes = 0;
    while (fgets(line, sizeof line, file)) {
        unsigned long long kb = 0;
        if (sscanf(line, "VmSize: %llu", &kb) == 1) {
            bytes = kb * 1024ull;
            break;
        }
    }
    fclose(file);
    // Returns 0 when the file or the line is missing, which makes the whole 128 TiB count as free.
    return bytes;
}

}  // namespace

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status)
{
    // The caller must set dwLength to the structure's size before the call.
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        MemoryOverride& o = Override();
        std::lock_guard<std::mutex> guard(o.lock);
        if (o.fail) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (o.forced) {
            *status = o.values;
            // dwLength is restored, whatever the forced values held.
            status->dwLength = sizeof(MEMORYSTATUSEX);
            return TRUE;
        }
    }
    MemInfo info;
    if (!ReadMemInfo(&info)) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    status->ullTotalPhys = info.total;
    status->ullAvailPhys = info.available;
    // Percent in use, rounded down: 8 GiB total with 2 GiB available gives 6 * 100 / 8 = 75.
    status->dwMemoryLoad =
        static_cast<DWORD>(info.total ? (info.total - info.available) * 100 / info.total : 0);
    // The commit limit of Windows is physical memory plus the page file.
    status->ullTotalPageFile = info.total + info.swap_total;
    status->ullAvailPageFile = info.available + info.swap_free;
    status->ullTotalVirtual = kTotalVirtual;
    ULONGLONG used = ProcessVirtualSize();
    // Clamped at 0 so that a VmSize above 128 TiB cannot wrap the unsigned difference.
    status->ullAvailVirtual = used < kTotalVirtual ? kTotalVirtual - used : 0;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

namespace winplat {
namespace test {

void ForceMemoryStatus(const MEMORYSTATUSEX* values)
{
    MemoryOverride& o = Override();
    std::lock_guard<std::mutex> guard(o.lock);
    // A null pointer turns the override off; otherwise the values are copied in.
    o.forced = values != nullptr;
    if (values)
        o.values = *values;
}

void FailMemoryStatus(bool fail)
{
    MemoryOverride& o = Override();
    std::lock_guard<std::mutex> guard(o.lock);
    o.fail = fail;
}

}  // namespace test
}  // namespace winplat
