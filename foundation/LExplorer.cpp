#include "foundation/LExplorer.h"

#include "foundation/LSystemInfo.h"
#include "winplat/crt.h"
#include "winplat/kernel.h"
#include "winplat/process.h"
#include "winplat/shellexec.h"

namespace {

// Starts Explorer with the command line the format makes of the path, in a
// console of its own, in folder (null: the current one).
bool StartExplorer(const WCHAR* format, const WCHAR* path, const WCHAR* folder)
{
    if (crt::wcschr(path, u'"'))
        return false;
    WCHAR command[MAX_PATH];
    if (crt::swprintf(command, MAX_PATH, format, path) < 0)
        return false;  // did not fit
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, folder,
                        &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
}

}  // namespace

bool LExploreFolder(const WCHAR* path)
{
    HINSTANCE result = ShellExecuteW(nullptr, u"explore", path, nullptr, nullptr, SW_SHOWNORMAL);
    // Results up to 32 are the shell's failures.
    if (reinterpret_cast<INT_PTR>(result) > 32)
        return true;
    return LIsRunningOnWine() && StartExplorer(u"explorer.exe \"%s\"", path, path);
}

bool LSelectInExplorer(const WCHAR* path)
{
    return StartExplorer(u"explorer.exe /select,\"%s\"", path, nullptr);
}
