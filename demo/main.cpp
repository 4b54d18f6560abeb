// A small tour of the platform layer: what the machine reports through it.
#include <stdio.h>

#include "winplat/winplat.h"

int main()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        fprintf(stderr, "vellum-demo: GlobalMemoryStatusEx failed (%u)\n", GetLastError());
        return 1;
    }
    printf("physical memory: %llu MiB, available %llu MiB\n",
           static_cast<unsigned long long>(status.ullTotalPhys >> 20),
           static_cast<unsigned long long>(status.ullAvailPhys >> 20));
    printf("tick count: %u ms\n", GetTickCount());
    return 0;
}
