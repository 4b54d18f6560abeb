#pragma once
// The platform's user account, for the stand-ins that describe it.
#include <string>

#include "winplat/types.h"

namespace winplat {

// The account name: the one a test set, else the host user's login name.
std::u16string CurrentUserName();

// USER_PRIV_USER unless a test set another level.
DWORD CurrentUserPrivilege();

}  // namespace winplat
