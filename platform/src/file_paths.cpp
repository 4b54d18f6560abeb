// Full path names and the current directory of the process.
#include <errno.h>
#include <sys/stat.h>

#include "file_errors.h"
#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/file.h"

DWORD GetFullPathNameW(LPCWSTR path, DWORD buffer_length, LPWSTR buffer, LPWSTR* file_part)
{
    // Cleared first, so every failure path leaves the caller's pointer null.
    if (file_part)
        *file_part = nullptr;
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string full;
    DWORD error = winplat::NormalizeWindowsPath(path, &full);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    size_t n = 0;
    while (path[n])
        ++n;
    // If the normalized form lost the trailing separator, a backslash is put back so the result
    // still names a folder.
    if (winplat::IsPathSeparator(path[n - 1]) && full.back() != u'\\')
        full.push_back(u'\\');
    DWORD result = winplat::CopyPathOut(full, buffer_length, buffer);
    // file_part is set only when the returned count equals the path's length and the path ends in
    // a name. It points just after the last backslash, so C:\a\b.txt gives b.txt.
    if (result == full.size() && file_part && full.back() != u'\\')
        *file_part = buffer + full.find_last_of(u'\\') + 1;
    return result;
}

DWORD GetCurrentDirectoryW(DWORD buffer_length, LPWSTR buffer)
{
    return winplat::CopyPathOut(winplat::CurrentDirectory(), buffer_length, buffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    if (!path)
        return winplat::ReportResult(ERROR_INVALID_PARAMETER);
    std::u16string full;
    std::string host;
    DWORD error = winplat::NormalizeWindowsPath(path, &full);
    if (error == ERROR_SUCCESS)
        error = winplat::MapWindowsPath(full.c_str(), &host);
    struct stat st;
    // ENOENT goes to MissingPathError with the host path; other stat errors map straight from
    // errno.
    if (error == ERROR_SUCCESS && stat(host.c_str(), &st) != 0)
        error = errno == ENOENT ? winplat::MissingPathError(host) : winplat::Win32ErrorFromErrno(errno);
    else if (error == ERROR_SUCCESS && !S_ISDIR(st.st_mode))
        error = ERROR_DIRECTORY;
    // The directory changes only after the path is shown to exist and be a folder.
    if (error == ERROR_SUCCESS)
        winplat::SetCurrentDirectoryPath(full);
    return winplat::ReportResult(error);
}
