// The process token: OpenProcessToken, LookupPrivilegeValueW and
// AdjustTokenPrivileges over one process-wide set of privileges.
#include <string.h>

#include <mutex>
#include <vector>

#include "kernel_object.h"
#include "process_token.h"
#include "winplat/crt.h"
#include "winplat/errors.h"
#include "winplat/process.h"
#include "winplat/testing.h"
#include "winplat/token.h"

namespace winplat {
namespace {

// The privileges Windows defines, with their identifiers.
struct PrivilegeName {
    const WCHAR* name;
    DWORD luid;
};
// FindPrivilege matches these names without regard to case. Each LUID has a high part of 0, which
// LookupPrivilegeValueW returns and PlanChanges requires.
const PrivilegeName kPrivileges[] = {
    {u"SeCreateTokenPrivilege", 2},           {u"SeAssignPrimaryTokenPrivilege", 3},
    {u"SeLockMemoryPrivilege", 4},            {u"SeIncreaseQuotaPrivilege", 5},
    {u"SeMachineAccountPrivilege", 6},        {u"SeTcbPrivilege", 7},
    {u"SeSecurityPrivilege", 8},              {u"SeTakeOwnershipPrivilege", 9},
    {u"SeLoadDriverPrivilege", 10},           {u"SeSystemProfilePrivilege", 11},
    {u"SeSystemtimePrivilege", 12},           {u"SeProfileSingleProcessPrivilege", 13},
    {u"SeIncreaseBasePriorityPrivilege", 14}, {u"SeCreatePagefilePrivilege", 15},
    {u"SeCreatePermanentPrivilege", 16},      {u"SeBackupPrivilege", 17},
    {u"SeRestorePrivilege", 18},              {u"SeShutdownPrivilege", 19},
    {u"SeDebugPrivilege", 20},                {u"SeAuditPrivilege", 21},
    {u"SeSystemEnvironmentPrivilege", 22},    {u"SeChangeNotifyPrivilege", 23},
    {u"SeRemoteShutdownPrivilege", 24},       {u"SeUndockPrivilege", 25},
    {u"SeSyncAgentPrivilege", 26},            {u"SeEnableDelegationPrivilege", 27},
    {u"SeManageVolumePrivilege", 28},         {u"SeImpersonatePrivilege", 29},
    {u"SeCreateGlobalPrivilege", 30},         {u"SeTrustedCredManAccessPrivilege", 31},
    {u"SeRelabelPrivilege", 32},              {u"SeIncreaseWorkingSetPrivilege", 33},
    {u"SeTimeZonePrivilege", 34},             {u"SeCreateSymbolicLinkPrivilege", 35},
};

// A null name matches nothing, so LookupPrivilegeValueW reports ERROR_NO_SUCH_PRIVILEGE for it.
bool FindPrivilege(const WCHAR* name, DWORD* luid)
{
    for (const PrivilegeName& p : kPrivileges) {
        if (name && crt::_wcsicmp(p.name, name) == 0) {
            *luid = p.luid;
            return true;
        }
    }
    return false;
}

// attributes holds SE_PRIVILEGE_* bits. Adjustment changes only ENABLED and REMOVED, and
// ENABLED_BY_DEFAULT stays as first set.
struct HeldPrivilege {
    DWORD luid;
    DWORD attributes;
};

// What a standard user's token holds.
struct Token {
    std::mutex lock;
    // By the table, these are SeShutdownPrivilege, SeChangeNotifyPrivilege (the only one enabled),
    // SeUndockPrivilege, SeIncreaseWorkingSetPrivilege and SeTimeZonePrivilege. Asking to adjust
    // any other privilege only yields ERROR_NOT_ALL_ASSIGNED.
    std::vector<HeldPrivilege> held = {
        {19, 0}, {23, SE_PRIVILEGE_ENABLED | SE_PRIVILEGE_ENABLED_BY_DEFAULT}, {25, 0}, {33, 0}, {34, 0},
    };
};

Token& ProcessToken()
{
    // One token for the whole process: every handle from OpenProcessToken reads and adjusts this
    // same set.
    static Token token;
    return token;
}

class TokenObject : public KernelObject
{
public:
    // Only the access mask is kept; AdjustTokenPrivileges checks it against the rights each call
    // needs.
    explicit TokenObject(DWORD access) : access(access) {}
    const DWORD access;
};

// One adjustment to make, worked out before anything changes.
struct Change {
    size_t index;  // into Token::held
    // The whole new attribute word for that privilege, not a delta.
    DWORD attributes;
};

// With the token's lock held: the changes a call asks for; *all_assigned
// tells whether the token holds every privilege listed.
std::vector<Change> PlanChanges(const std::vector<HeldPrivilege>& held, bool disable_all,
                                const TOKEN_PRIVILEGES* new_state, bool* all_assigned)
{
    std::vector<Change> changes;
    *all_assigned = true;
    // Disabling all ignores new_state and clears ENABLED on each enabled privilege, keeping its
    // other bits. *all_assigned stays true.
    if (disable_all) {
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i].attributes & SE_PRIVILEGE_ENABLED)
                changes.push_back({i, held[i].attributes & ~SE_PRIVILEGE_ENABLED});
        return changes;
    }
    for (DWORD n = 0; n < new_state->PrivilegeCount; ++n) {
        const LUID_AND_ATTRIBUTES& wanted = new_state->Privileges[n];
        size_t i = 0;
        // Linear search by LUID. A nonzero high part never matches, since every held LUID has high
        // part 0.
        while (i < held.size() && (wanted.Luid.HighPart != 0 || held[i].luid != wanted.Luid.LowPart))
            ++i;
        if (i == held.size()) {
            *all_assigned = false;
            continue;
        }
        // For example, SeChangeNotifyPrivilege holds ENABLED|ENABLED_BY_DEFAULT, and a request
        // with Attributes 0 gives ENABLED_BY_DEFAULT, which is a change. Requests are compared
        // with the token as it was before the call, and those that leave the word unchanged plan
        // nothing, so previous_state lists only real changes.
        DWORD attributes = (held[i].attributes & ~SE_PRIVILEGE_ENABLED) |
                           (wanted.Attributes & (SE_PRIVILEGE_ENABLED | SE_PRIVILEGE_REMOVED));
        if (attributes != held[i].attributes)
            changes.push_back({i, attributes});
    }
    return changes;
}

}  // namespace

bool IsProcessPrivilegeEnabled(const WCHAR* name)
{
    DWORD luid = 0;
    // Unknown names and known but unheld privileges both give false.
    if (!FindPrivilege(name, &luid))
        return false;
    Token& token = ProcessToken();
    std::lock_guard<std::mutex> guard(token.lock);
    for (const HeldPrivilege& p : token.held)
        if (p.luid == luid)
            return (p.attributes & SE_PRIVILEGE_ENABLED) != 0;
    return false;
}

}  // namespace winplat

BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token)
{
    if (!token) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the current process's pseudo-handle has a token here. Each call makes a new handle over
    // the same process-wide token.
    if (process != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *token = winplat::InsertHandle(std::make_shared<winplat::TokenObject>(access));
    return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR system, LPCWSTR name, PLUID luid)
{
    // A remote system name is refused; null or an empty string mean the local system.
    if (!luid || (system && *system)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD value = 0;
    if (!winplat::FindPrivilege(name, &value)) {
        SetLastError(ERROR_NO_SUCH_PRIVILEGE);
        return FALSE;
    }
    luid->LowPart = value;
    luid->HighPart = 0;
    return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES new_state, DWORD buffer_length,
                           PTOKEN_PRIVILEGES previous_state, PDWORD return_length)
{
    using winplat::Change;
    auto object = winplat::LookupHandleAs<winplat::TokenObject>(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Access is checked before the arguments, and TOKEN_QUERY is needed only when previous_state
    // is asked for. A handle lacking a needed right fails with ERROR_ACCESS_DENIED even when other
    // arguments are bad.
    DWORD needed_access = TOKEN_ADJUST_PRIVILEGES | (previous_state ? TOKEN_QUERY : 0);
    if ((object->access & needed_access) != needed_access) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if ((!disable_all && !new_state) || (previous_state && !return_length)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    winplat::Token& process_token = winplat::ProcessToken();
    // The lock is held from planning through erasing, so no other adjustment can change held
    // between computing the indices and using them.
    std::lock_guard<std::mutex> guard(process_token.lock);
    std::vector<winplat::HeldPrivilege>& held = process_token.held;
    bool all_assigned = true;
    std::vector<Change> changes = winplat::PlanChanges(held, disable_all != FALSE, new_state, &all_assigned);

    if (previous_state) {
        // The header plus one LUID_AND_ATTRIBUTES per planned change. The size is stored even when
        // the buffer is too small, and in that case the token is left unchanged.
        DWORD needed = static_cast<DWORD>(offsetof(TOKEN_PRIVILEGES, Privileges) +
                                          changes.size() * sizeof(LUID_AND_ATTRIBUTES));
        *return_length = needed;
        if (buffer_length < needed) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        // Filled before the changes are applied, so these are the old attributes, in planned
        // order.
        previous_state->PrivilegeCount = static_cast<DWORD>(changes.size());
        for (size_t n = 0; n < changes.size(); ++n)
            previous_state->Privileges[n] = {{held[changes[n].index].luid, 0}, held[changes[n].index].attributes};
    }
    // All changes are applied before any erase, because erasing shifts the indices the changes
    // hold.
    for (const Change& change : changes)
        held[change.index].attributes = change.attributes;
    // Removed privileges leave the token for good.
    for (size_t i = held.size(); i-- > 0;)
        if (held[i].attributes & SE_PRIVILEGE_REMOVED)
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
    // Success clears the last error, because a caller tells a partial result apart only by
    // GetLastError returning ERROR_NOT_ALL_ASSIGNED.
    SetLastError(all_assigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}

namespace winplat {
namespace test {

bool IsPrivilegeEnabled(const WCHAR* name) { return winplat::IsProcessPrivilegeEnabled(name); }

}  // namespace test
}  // namespace winplat
