#pragma once
// The process's environment variables as Windows programs see them: names
// compare without regard to ASCII case. The block starts with USERNAME (the
// platform's user), windir and SystemRoot (C:\Windows) and SystemDrive (C:);
// the host's own variables are not part of it.
#include "winplat/types.h"

// Copies the value with its terminator and answers its length when the
// buffer holds size > length characters; otherwise answers length + 1 and
// leaves the buffer alone. 0 with ERROR_ENVVAR_NOT_FOUND for a missing
// variable (0 with ERROR_SUCCESS for an empty one).
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);

// The Windows folder, "C:\Windows" (windir's first value): copies it with its
// terminator and answers its length when the buffer holds size > length
// characters; otherwise answers length + 1 and leaves the buffer alone.
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);

// Sets a variable, or removes it when value is null. A null or empty name, or
// one holding '=', fails with ERROR_INVALID_PARAMETER.
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
