#pragma once
// Facts about the running system and process, and the user32 message filter.
#include "winplat/types.h"

// Whether the process runs under Wine: kernel32 then exports
// "wine_get_unix_file_name". Tested on the first call only.
bool LIsRunningOnWine();

// The argument that follows the switch (compared case-sensitively) on the
// process's command line, as the runtime's argument list (__wargv) gives it,
// copied into buffer (260 characters: at most 259 and a NUL). The buffer is
// emptied first and stays empty when the switch is missing or is the last
// argument; returns whether a value was copied.
bool LGetSwitchValue(const WCHAR* name, WCHAR* buffer);

// user32's ChangeWindowMessageFilter(message, flag), looked up at run time;
// FALSE when user32 lacks it.
BOOL LChangeWindowMessageFilter(UINT message, DWORD flag);
