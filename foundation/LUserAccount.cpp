/*
 * Answers whether the current user is an administrator in two ways: by the account privilege level
 * from the network user API, or by shell32's test found by ordinal. A third function always
 * answers yes.
 */
#include "foundation/LUserAccount.h"

#include "foundation/LLibrary.h"
#include "winplat/user.h"

bool LIsUserAdministrator()
{
    WCHAR name[MAX_PATH];
    DWORD size = MAX_PATH;
    if (!GetUserNameW(name, &size))
        return false;
    LPBYTE buffer = nullptr;
    NET_API_STATUS status = NetUserGetInfo(nullptr, name, 1, &buffer);
    bool admin = status == NERR_Success && buffer &&
                 reinterpret_cast<const USER_INFO_1*>(buffer)->usri1_priv == USER_PRIV_ADMIN;
    // The buffer is freed whether or not the level matched.
    if (buffer)
        NetApiBufferFree(buffer);
    return admin;
}

bool LIsUserAnAdmin()
{
    LLibrary shell32("shell32.dll");
    BOOL(WINAPI * is_admin)() = nullptr;
    // When the lookup fails, the && stops before the null pointer is called.
    return shell32.GetProc(MAKEINTRESOURCEA(680), is_admin) && is_admin();
}

bool LAdminTestStub()
{
    return true;
}
