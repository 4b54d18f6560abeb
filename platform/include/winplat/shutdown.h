#pragma once
// Logging off, shutting down and restarting Windows. Nothing happens to the
// host: each request is recorded for tests (winplat/testing.h).
#include "winplat/types.h"

#define EWX_LOGOFF 0x00000000
#define EWX_SHUTDOWN 0x00000001
#define EWX_REBOOT 0x00000002
#define EWX_FORCE 0x00000004
#define EWX_POWEROFF 0x00000008
#define EWX_FORCEIFHUNG 0x00000010

// Records the request. Shutting down, restarting and powering off need the
// process token's SeShutdownPrivilege enabled (winplat/token.h), else the
// call fails with ERROR_PRIVILEGE_NOT_HELD; a failure a test asked for comes
// after that check. Succeeds otherwise.
BOOL ExitWindowsEx(UINT flags, DWORD reason);
