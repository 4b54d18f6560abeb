/*
 * Enables the shutdown privilege on the process token, then asks for a forced reboot. A failure in
 * the privilege step is ignored, and only the reboot call's result decides the answer.
 */
#include "foundation/LReboot.h"

#include "winplat/kernel.h"
#include "winplat/process.h"
#include "winplat/shutdown.h"
#include "winplat/token.h"

namespace {

void EnableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

}  // namespace

bool LRebootNow()
{
    EnableShutdownPrivilege();
    // Without the enabled privilege this call is refused, and the refusal shows up as false.
    return ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0) != FALSE;
}
