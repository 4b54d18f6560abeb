#pragma once
// Switching one privilege of the process's access token.
#include "winplat/types.h"

// Enables (SE_PRIVILEGE_ENABLED) or disables the named privilege
// ("SeShutdownPrivilege", ...) of the process token. The outcome is not
// reported: a privilege the token lacks or an unknown name changes nothing.
void LSetTokenPrivilege(const WCHAR* privilege, bool enable);
