#pragma once
// Host errors as the Win32 errors the file functions report.
#include <string>

#include "winplat/types.h"

namespace winplat {

// The Win32 error for an errno value of a file-system call.
DWORD Win32ErrorFromErrno(int error);

// The error for a host path that does not exist: ERROR_FILE_NOT_FOUND when
// the folder that would hold it exists, else ERROR_PATH_NOT_FOUND.
DWORD MissingPathError(const std::string& host);

// The BOOL result of a function that failed with error, or succeeded when
// it is ERROR_SUCCESS; sets the last error on failure.
BOOL ReportResult(DWORD error);

// Copies a text into a caller's buffer of buffer_length characters, as the
// Windows path functions do: returns its length without the NUL, or, when
// it does not fit, the size needed with the NUL (the buffer untouched).
DWORD CopyPathOut(const std::u16string& text, DWORD buffer_length, LPWSTR buffer);

// The folder part of a host path ("/" for an entry of the root).
std::string HostParent(const std::string& host);

}  // namespace winplat
