/*
 * Opens the process token for adjusting and querying, looks up the privilege's identifier, and
 * applies a one-entry list that enables or clears it. The handle is closed whenever it was opened.
 */
#include "foundation/LTokenPrivilege.h"

#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/process.h"
#include "winplat/token.h"

void LSetTokenPrivilege(const WCHAR* privilege, bool enable)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges = {};
    if (LookupPrivilegeValueW(nullptr, privilege, &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        // AdjustTokenPrivileges can succeed without assigning everything, so the error is cleared
        // first and GetLastError afterwards reflects only this call.
        SetLastError(ERROR_SUCCESS);
        AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr);
    }
    CloseHandle(token);
}
