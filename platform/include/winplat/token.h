#pragma once
// The process's access token and its privileges. The token holds the
// privileges of a standard user's session: SeChangeNotifyPrivilege
// (enabled), and SeShutdownPrivilege, SeUndockPrivilege,
// SeIncreaseWorkingSetPrivilege and SeTimeZonePrivilege (disabled until
// adjusted). Adjusting them changes only what the platform's stand-ins check
// (ExitWindowsEx needs SeShutdownPrivilege), never the host.
#include <cstddef>

#include "winplat/types.h"

typedef struct _LUID {
    DWORD LowPart;
    LONG HighPart;
} LUID, *PLUID;

typedef struct _LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
} LUID_AND_ATTRIBUTES, *PLUID_AND_ATTRIBUTES;

typedef struct _TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];  // PrivilegeCount entries
} TOKEN_PRIVILEGES, *PTOKEN_PRIVILEGES;
static_assert(sizeof(LUID_AND_ATTRIBUTES) == 12 && sizeof(TOKEN_PRIVILEGES) == 16 &&
                  offsetof(TOKEN_PRIVILEGES, Privileges) == 4,
              "token privilege layouts");

// Privilege attributes.
#define SE_PRIVILEGE_ENABLED_BY_DEFAULT 0x00000001
#define SE_PRIVILEGE_ENABLED 0x00000002
#define SE_PRIVILEGE_REMOVED 0x00000004

// Token access rights.
#define TOKEN_ASSIGN_PRIMARY 0x0001
#define TOKEN_DUPLICATE 0x0002
#define TOKEN_IMPERSONATE 0x0004
#define TOKEN_QUERY 0x0008
#define TOKEN_QUERY_SOURCE 0x0010
#define TOKEN_ADJUST_PRIVILEGES 0x0020
#define TOKEN_ADJUST_GROUPS 0x0040
#define TOKEN_ADJUST_DEFAULT 0x0080

#define SE_SHUTDOWN_NAME u"SeShutdownPrivilege"
#define SE_CHANGE_NOTIFY_NAME u"SeChangeNotifyPrivilege"
#define SE_DEBUG_NAME u"SeDebugPrivilege"
#define SE_BACKUP_NAME u"SeBackupPrivilege"
#define SE_RESTORE_NAME u"SeRestorePrivilege"

// A handle to the current process's token (the only process whose token can
// be opened; other handles fail with ERROR_INVALID_HANDLE). Close it with
// CloseHandle.
BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);

// The identifier of a privilege by its name (without regard to case) on this
// machine (system null or empty); ERROR_NO_SUCH_PRIVILEGE for unknown names.
BOOL LookupPrivilegeValueW(LPCWSTR system, LPCWSTR name, PLUID luid);

// Enables, disables or removes the listed privileges (or disables all of
// them), as the token handle's TOKEN_ADJUST_PRIVILEGES right allows
// (ERROR_ACCESS_DENIED without it; previous_state also needs TOKEN_QUERY).
// previous_state, when given, receives the earlier state of what changed; a
// buffer too small for it fails with ERROR_INSUFFICIENT_BUFFER and changes
// nothing, *return_length being the size needed. Succeeds with the last
// error ERROR_NOT_ALL_ASSIGNED when the token lacks a listed privilege, else
// ERROR_SUCCESS.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES new_state, DWORD buffer_length,
                           PTOKEN_PRIVILEGES previous_state, PDWORD return_length);
