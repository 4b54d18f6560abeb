/*
 * Answers process-wide questions by looking functions up at run time, not through static imports.
 * The Wine test looks for one kernel32 export on the first call and caches the answer in an atomic
 * that all threads share. LGetSwitchValue scans the runtime's wide argument list.
 * LChangeWindowMessageFilter finds the user32 function again on each call, loading and releasing
 * the library around it.
 */
#include "foundation/LSystemInfo.h"

#include <atomic>

#include "foundation/LLibrary.h"
#include "foundation/LStrFunctions.h"
#include "winplat/crt.h"
#include "winplat/process.h"

namespace {

// -1 not yet tested, 0 no, 1 yes. Two first calls at once both test and
// store the same answer, so no lock is needed.
std::atomic<int> g_running_on_wine{-1};

}  // namespace

bool LIsRunningOnWine()
{
    int answer = g_running_on_wine.load(std::memory_order_relaxed);
    if (answer < 0) {
        LLibrary kernel32("kernel32.dll");
        void (*probe)() = nullptr;
        answer = kernel32.GetProc("wine_get_unix_file_name", probe) ? 1 : 0;
        g_running_on_wine.store(answer, std::memory_order_relaxed);
    }
    return answer == 1;
}

bool LGetSwitchValue(const WCHAR* name, WCHAR* buffer)
{
    buffer[0] = 0;
    int count = __argc;
    WCHAR** arguments = __wargv;
    // Index 0 is the program itself, so the search starts at the first real argument.
    for (int i = 1; i < count; ++i) {
        if (crt::wcscmp(arguments[i], name) != 0)
            continue;
        if (i + 1 >= count)
            return false;
        LStrCpyNW(buffer, arguments[i + 1], MAX_PATH);
        return true;
    }
    return false;
}

BOOL LChangeWindowMessageFilter(UINT message, DWORD flag)
{
    LLibrary user32("user32.dll");
    BOOL(WINAPI * change)(UINT, DWORD) = nullptr;
    if (!user32.GetProc("ChangeWindowMessageFilter", change))
        return FALSE;
    return change(message, flag);
}
