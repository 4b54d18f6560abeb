#pragma once
// Programs that CreateProcessW really runs on the host.
//
// A program named without a folder and ending in ".exe" or ".com" is one
// of Windows' own programs (explorer.exe, ...) or a Windows program looked
// up on Windows' search path: the host has neither, so such a start is only
// recorded. Any other program is a host program: a Windows path, mapped to
// the host as every path is, or a bare name looked up in the folders of the
// host's PATH (absolute ones only, so that the current folder never
// supplies a program). It is started with posix_spawn and its arguments,
// never through a shell.
#include <sys/types.h>

#include <string>
#include <vector>

#include "winplat/types.h"

namespace winplat {

bool IsWindowsProgramName(const std::u16string& program);

// The host file of a host program: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND
// (nothing there, a folder, or a path the platform cannot map) or
// ERROR_ACCESS_DENIED (a file the host may not execute).
DWORD FindHostProgram(const std::u16string& program, std::string* host);

// Starts host with the arguments (argv[0] first), in the given Windows
// folder when one is given. Answers ERROR_SUCCESS with *pid, or the error.
DWORD SpawnHostProgram(const std::string& host, const std::vector<std::u16string>& arguments,
                       const WCHAR* current_directory, pid_t* pid);

// How a host process ended, as a Windows exit code: the exit status, or
// 128 + the signal that ended it.
DWORD ExitCodeFromStatus(int status);

}  // namespace winplat
