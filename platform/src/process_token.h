#pragma once
// The process token's privileges, for the stand-ins that check them.
#include "winplat/types.h"

namespace winplat {

// Whether the process token holds the named privilege and it is enabled.
bool IsProcessPrivilegeEnabled(const WCHAR* name);

}  // namespace winplat
