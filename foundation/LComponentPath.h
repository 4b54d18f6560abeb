#pragma once
// Where installed components are: the REG_SZ value "Path" under
// "Software\Wendrak Software\Components\<name>" holds the full path of the
// component's file (the PDF writer finds the zlib DLL "zlib1x64" so).
#include "winplat/types.h"

// The component's path into buffer[260], and whether a file or folder exists
// there. The machine's value (HKEY_LOCAL_MACHINE) is read first: the path
// names a DLL that a more privileged process may load, so the user's value
// (HKEY_CURRENT_USER) is read only when the machine has no such value. A
// machine value that exists but cannot be read (longer than 259 characters)
// is not passed over for the user's. Without a value the answer is false
// and the buffer ""; with a value whose file is gone the answer is false
// and the buffer keeps the path.
bool LGetComponentPath(const WCHAR* name, WCHAR* buffer);

// LGetComponentPath(name, buffer); the other arguments are not read.
bool LIsComponentInstalled(const WCHAR* name, const WCHAR* unusedVersion, WCHAR* buffer, DWORD unusedFlags);

// Always true; nothing is read or written. Kept for callers that check a
// component before use where no check is wanted.
bool LComponentCheckA(const WCHAR* name, const WCHAR* unusedVersion, WCHAR* unusedBuffer, DWORD unusedFlags);
bool LComponentCheckB(const WCHAR* name, const WCHAR* unusedVersion, WCHAR* unusedBuffer, DWORD unusedFlags);
