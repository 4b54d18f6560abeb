#pragma once
// Shell services of the platform.
#include "winplat/types.h"

// TRUE when the user counts as an administrator: by default when the
// machine hive is writable (not in its read-only, standard-user mode);
// a test can set the answer (winplat::test::SetUserIsAdmin). Also reachable
// as shell32 ordinal 680 through GetProcAddress.
BOOL IsUserAnAdmin();
