// A tiny module for the loader tests. Its DllMain appends one line per call
// to the file named by WINPLAT_PROBE_LOG ("attach 0", "detach 0", "detach 1"
// with the reserved argument's nullness), and refuses to attach while
// WINPLAT_PROBE_REFUSE is set.
#include <stdio.h>
#include <stdlib.h>

#include "winplat/types.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

HINSTANCE g_instance = nullptr;

void Log(const char* event, LPVOID reserved)
{
    const char* path = getenv("WINPLAT_PROBE_LOG");
    if (!path)
        return;
    if (FILE* log = fopen(path, "a")) {
        fprintf(log, "%s %d\n", event, reserved ? 1 : 0);
        fclose(log);
    }
}

}  // namespace

PROBE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == 1) {  // DLL_PROCESS_ATTACH
        Log("attach", reserved);
        g_instance = instance;
        return getenv("WINPLAT_PROBE_REFUSE") ? FALSE : TRUE;
    }
    if (reason == 0)
        Log("detach", reserved);
    return TRUE;
}

PROBE_EXPORT int ProbeAdd(int a, int b) { return a + b; }

PROBE_EXPORT HINSTANCE ProbeInstance() { return g_instance; }
