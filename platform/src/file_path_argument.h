#pragma once
// The path argument of a file function, mapped to the host.
#include <string>

#include "path_map.h"
#include "winplat/types.h"

namespace winplat {

// ERROR_INVALID_PARAMETER for a null path, else what MapWindowsPath
// answers, with what it saw of the path in *look when asked for.
// *ends_in_separator, when asked for, tells whether the path ends in "\" or
// "/" (it can then name only a folder).
DWORD MapPathArgument(LPCWSTR path, std::string* host, bool* ends_in_separator = nullptr, PathLook* look = nullptr);

}  // namespace winplat
