// Access tokens: the process token, privilege names and the recorded
// privilege changes. Privileges are never enforced; every change a caller
// asks for is granted and recorded for tests.
#include <mutex>

#include "kernel_object.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/security.h"
#include "winplat/testing.h"

namespace {

class TokenObject : public winplat::KernelObject
{
public:
    // access is the mask the caller asked for, granted in full; AdjustTokenPrivileges later checks
    // it for TOKEN_ADJUST_PRIVILEGES.
    explicit TokenObject(DWORD access) : access(access) {}
    DWORD access;
};

// The privileges of the local system with their identifiers on Windows.
struct PrivilegeName {
    const WCHAR* name;
    DWORD id;
};
const PrivilegeName kPrivileges[] = {
    {u"SeCreateTokenPrivilege", 2},
    {u"SeAssignPrimaryTokenPrivilege", 3},
    {u"SeLockMemoryPrivilege", 4},
    {u"SeIncreaseQuotaPrivilege", 5},
    {u"SeMachineAccountPrivilege", 6},
    {u"SeTcbPrivilege", 7},
    {u"SeSecurityPrivilege", 8},
    {u"SeTakeOwnershipPrivilege", 9},
    {u"SeLoadDriverPrivilege", 10},
    {u"SeSystemProfilePrivilege", 11},
    {u"SeSystemtimePrivilege", 12},
    {u"SeProfileSingleProcessPrivilege", 13},
    {u"SeIncreaseBasePriorityPrivilege", 14},
    {u"SeCreatePagefilePrivilege", 15},
    {u"SeCreatePermanentPrivilege", 16},
    {u"SeBackupPrivilege", 17},
    {u"SeRestorePrivilege", 18},
    {u"SeShutdownPrivilege", 19},
    {u"SeDebugPrivilege", 20},
    {u"SeAuditPrivilege", 21},
    {u"SeSystemEnvironmentPrivilege", 22},
    {u"SeChangeNotifyPrivilege", 23},
    {u"SeRemoteShutdownPrivilege", 24},
    {u"SeUndockPrivilege", 25},
    {u"SeManageVolumePrivilege", 28},
    {u"SeImpersonatePrivilege", 29},
    {u"SeCreateGlobalPrivilege", 30},
    {u"SeIncreaseWorkingSetPrivilege", 33},
    {u"SeTimeZonePrivilege", 34},
    {u"SeCreateSymbolicLinkPrivilege", 35},
};

bool EqualNoCase(const WCHAR* a, const WCHAR* b)
{
    for (;; ++a, ++b) {
        // Only ASCII letters are folded to upper case; 0x20 is the distance between the ASCII
        // lower-case and upper-case letters.
        WCHAR x = (*a >= u'a' && *a <= u'z') ? static_cast<WCHAR>(*a - 0x20) : *a;
        WCHAR y = (*b >= u'a' && *b <= u'z') ? static_cast<WCHAR>(*b - 0x20) : *b;
        if (x != y)
            return false;
        // Reaching here with x zero means both strings ended together, because x equals y.
        if (!x)
            return true;
    }
}

const WCHAR* PrivilegeNameOf(const LUID& luid)
{
    // A LUID matches only when HighPart is 0 and LowPart equals the table id.
    for (const PrivilegeName& p : kPrivileges)
        if (luid.HighPart == 0 && luid.LowPart == p.id)
            return p.name;
    return nullptr;
}

// Holds the changes in the order AdjustTokenPrivileges recorded them, guarded by lock.
struct PrivilegeRecord {
    std::mutex lock;
    std::vector<winplat::test::PrivilegeChange> changes;
};

PrivilegeRecord& Record()
{
    static PrivilegeRecord* record = new PrivilegeRecord;  // outlives static destructors
    return *record;
}

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD desired, PHANDLE token)
{
    if (!token) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The process handle is not looked at, and every desired mask is granted as asked.
    std::shared_ptr<TokenObject> object = std::make_shared<TokenObject>(desired);
    *token = winplat::InsertHandle(object);
    return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR system, LPCWSTR name, PLUID luid)
{
    if (!name || !luid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the local system, named by null or an empty string, is known.
    if (system && *system) {
        SetLastError(ERROR_INVALID_COMPUTERNAME);
        return FALSE;
    }
    // Names are matched without regard to ASCII case, so "seshutdownprivilege" gives LowPart 19
    // and HighPart 0.
    for (const PrivilegeName& p : kPrivileges) {
        if (EqualNoCase(p.name, name)) {
            luid->LowPart = p.id;
            luid->HighPart = 0;
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES new_state, DWORD buffer_length,
                           PTOKEN_PRIVILEGES previous_state, PDWORD return_length)
{
    std::shared_ptr<TokenObject> object = winplat::LookupHandleAs<TokenObject>(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(object->access & TOKEN_ADJUST_PRIVILEGES)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // new_state may be null only when all privileges are being disabled.
    if (!disable_all && !new_state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (previous_state || return_length) {
        // Nothing was enabled before: the previous state lists no privilege.
        if (return_length)
            *return_length = sizeof(DWORD);
        if (previous_state && buffer_length >= sizeof(DWORD))
            previous_state->PrivilegeCount = 0;
    }
    PrivilegeRecord& record = Record();
    std::lock_guard<std::mutex> guard(record.lock);
    if (disable_all) {
        // Disabling all privileges is recorded as one entry named "*" with attributes 0.
        record.changes.push_back({u"*", 0});
    } else {
        for (DWORD i = 0; i < new_state->PrivilegeCount; ++i) {
            const WCHAR* name = PrivilegeNameOf(new_state->Privileges[i].Luid);
            // An unknown LUID stops the loop, but the entries recorded before it stay recorded.
            if (!name) {
                SetLastError(ERROR_NO_SUCH_PRIVILEGE);
                return FALSE;
            }
            record.changes.push_back({name, new_state->Privileges[i].Attributes});
        }
    }
    // The last error is cleared on success.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace winplat {
namespace test {

std::vector<PrivilegeChange> TakeRecordedPrivilegeChanges()
{
    PrivilegeRecord& record = Record();
    std::lock_guard<std::mutex> guard(record.lock);
    std::vector<PrivilegeChange> taken;
    // The swap hands back everything recorded and leaves the record empty, so each change is
    // returned only once.
    taken.swap(record.changes);
    return taken;
}

}  // namespace test
}  // namespace winplat
