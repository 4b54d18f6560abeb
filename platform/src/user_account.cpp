// The user account: GetUserNameW, NetUserGetInfo and their test settings.
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <mutex>

#include "text_utf.h"
#include "user_account.h"
#include "winplat/crt.h"
#include "winplat/environment.h"
#include "winplat/errors.h"
#include "winplat/testing.h"
#include "winplat/user.h"

namespace winplat {
namespace {

// name_set separates "not looked up yet" from a looked-up name; privilege changes only through
// SetUserPrivilege.
struct Account {
    std::mutex lock;
    bool name_set = false;
    std::u16string name;
    DWORD privilege = USER_PRIV_USER;
};

Account& TheAccount()
{
    static Account account;
    return account;
}

// Tries the password entry for the effective user, then USER, then LOGNAME, and finally "User"; an
// entry too large for the 1024-byte buffer makes getpwuid_r fail and moves on to the variables.
std::u16string HostUserName()
{
    char buffer[1024];
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && *found->pw_name)
        return FromUtf8(std::string(found->pw_name));
    for (const char* variable : {"USER", "LOGNAME"}) {
        const char* value = getenv(variable);
        if (value && *value)
            return FromUtf8(std::string(value));
    }
    return u"User";
}

}  // namespace

// The host name is looked up once and cached, so later host changes do not show up.
std::u16string CurrentUserName()
{
    Account& account = TheAccount();
    std::lock_guard<std::mutex> guard(account.lock);
    if (!account.name_set) {
        account.name = HostUserName();
        account.name_set = true;
    }
    return account.name;
}

DWORD CurrentUserPrivilege()
{
    Account& account = TheAccount();
    std::lock_guard<std::mutex> guard(account.lock);
    return account.privilege;
}

}  // namespace winplat

// The size counts the terminating NUL: the name "ann" needs 4, so a size of 3 gets FALSE and *size
// becomes 4.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name = winplat::CurrentUserName();
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(buffer, name.c_str(), needed * sizeof(WCHAR));
    *size = needed;
    return TRUE;
}

// Checks in this order: null arguments, then a named server, then a case-insensitive name match,
// then the level.
NET_API_STATUS NetUserGetInfo(LPCWSTR server, LPCWSTR user, DWORD level, LPBYTE* buffer)
{
    if (!user || !buffer)
        return ERROR_INVALID_PARAMETER;
    *buffer = nullptr;
    if (server && *server)
        return NERR_InvalidComputer;
    std::u16string name = winplat::CurrentUserName();
    if (crt::_wcsicmp(user, name.c_str()) != 0)
        return NERR_UserNotFound;
    if (level != 1)
        return ERROR_INVALID_LEVEL;

    // One block, as the network API hands out: the record, then its texts.
    size_t name_bytes = (name.size() + 1) * sizeof(WCHAR);
    // The record, then the name with its NUL, then one spare zeroed WCHAR that serves as the
    // shared empty string.
    auto* info = static_cast<USER_INFO_1*>(calloc(1, sizeof(USER_INFO_1) + name_bytes + sizeof(WCHAR)));
    if (!info)
        return ERROR_NOT_ENOUGH_MEMORY;
    auto* texts = reinterpret_cast<WCHAR*>(info + 1);
    memcpy(texts, name.c_str(), name_bytes);
    WCHAR* empty = texts + name.size() + 1;  // zeroed
    info->usri1_name = texts;
    info->usri1_priv = winplat::CurrentUserPrivilege();
    info->usri1_home_dir = empty;
    info->usri1_comment = empty;
    info->usri1_flags = UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_DONT_EXPIRE_PASSWD;
    info->usri1_script_path = empty;
    *buffer = reinterpret_cast<LPBYTE>(info);
    return NERR_Success;
}

NET_API_STATUS NetApiBufferFree(LPVOID buffer)
{
    // Matches the calloc in NetUserGetInfo.
    free(buffer);
    return NERR_Success;
}

namespace winplat {
namespace test {

void SetUserName(const WCHAR* name)
{
    {
        Account& account = TheAccount();
        std::lock_guard<std::mutex> guard(account.lock);
        // A null name restores the host's name.
        account.name = name ? std::u16string(name) : HostUserName();
        account.name_set = true;
    }
    // Runs after the guard's scope has closed, because CurrentUserName locks account.lock again
    // and a std::mutex cannot be taken twice.
    SetEnvironmentVariableW(u"USERNAME", CurrentUserName().c_str());
}

void SetUserPrivilege(DWORD privilege)
{
    Account& account = TheAccount();
    std::lock_guard<std::mutex> guard(account.lock);
    account.privilege = privilege;
}

}  // namespace test
}  // namespace winplat
