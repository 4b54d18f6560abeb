// Path arguments of the file functions.
#include "file_path_argument.h"

#include "path_map.h"
#include "winplat/errors.h"

namespace winplat {

DWORD MapPathArgument(LPCWSTR path, std::string* host, bool* ends_in_separator, PathLook* look)
{
    if (!path)
        return ERROR_INVALID_PARAMETER;
    if (ends_in_separator) {
        size_t n = 0;
        // Walks to the terminating null. An empty path leaves n at 0 and reports no trailing
        // separator.
        while (path[n])
            ++n;
        *ends_in_separator = n > 0 && IsPathSeparator(path[n - 1]);
    }
    // Mapping runs whether or not the separator was asked for.
    return MapWindowsPath(path, host, look);
}

}  // namespace winplat
