// errno values of the host's file-system calls as Win32 errors.
#include "file_errors.h"

#include <errno.h>
#include <sys/stat.h>

#include "winplat/errors.h"

namespace winplat {

DWORD Win32ErrorFromErrno(int error)
{
    // 0 maps to ERROR_SUCCESS and EISDIR to ERROR_ACCESS_DENIED. Any errno not listed becomes
    // ERROR_GEN_FAILURE.
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
    }
}

BOOL ReportResult(DWORD error)
{
    if (error == ERROR_SUCCESS)
        return TRUE;
    SetLastError(error);
    return FALSE;
}

DWORD CopyPathOut(const std::u16string& text, DWORD buffer_length, LPWSTR buffer)
{
    DWORD length = static_cast<DWORD>(text.size());
    // The test makes sure length plus the NUL fits; otherwise the buffer is left untouched.
    if (!buffer || buffer_length <= length)
        return length + 1;
    // std::u16string::copy writes no terminator, so the next line adds it.
    text.copy(buffer, text.size());
    buffer[length] = 0;
    return length;
}

std::string HostParent(const std::string& host)
{
    size_t slash = host.find_last_of('/');
    // Example: "/a/b" gives "/a", while "/a" and a name with no slash both give "/".
    if (slash == std::string::npos || slash == 0)
        return "/";
    return host.substr(0, slash);
}

DWORD MissingPathError(const std::string& host)
{
    struct stat st;
    // Example: for "/tmp/x", ERROR_FILE_NOT_FOUND when /tmp is a folder, else
    // ERROR_PATH_NOT_FOUND. A path with no slash checks "/".
    if (stat(HostParent(host).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

}  // namespace winplat
