// CreateDirectoryW and RemoveDirectoryW.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_errors.h"
#include "file_path_argument.h"
#include "file_records.h"
#include "folder_names.h"
#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

// Maps the Windows path to a host path and makes the folder with mkdir. The folder-name change is
// set up before mkdir and told only after it succeeds, so a failed mkdir leaves any kept listing
// untouched.
DWORD CreateFolder(LPCWSTR path)
{
    std::string host;
    DWORD error = MapPathArgument(path, &host);
    if (error != ERROR_SUCCESS)
        return error;
    FolderNameChange change(host);
    if (mkdir(host.c_str(), 0777) != 0) {
        // ENOENT means some parent along the path is missing, so it is reported as path not found
        // rather than through the general errno mapping.
        if (errno == ENOENT)
            return ERROR_PATH_NOT_FOUND;
        return Win32ErrorFromErrno(errno);
    }
    change.Added();
    struct stat st;
    if (stat(host.c_str(), &st) == 0)
        ForgetFileRecord(st);  // a record left by an earlier folder of this inode
    return ERROR_SUCCESS;
}

// Uses lstat so that a symbolic link is judged as the link itself, not its target.
DWORD RemoveFolder(LPCWSTR path)
{
    std::string host;
    DWORD error = MapPathArgument(path, &host);
    if (error != ERROR_SUCCESS)
        return error;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return errno == ENOENT ? MissingPathError(host) : Win32ErrorFromErrno(errno);
    if (S_ISLNK(st.st_mode)) {
        // A link to a folder is removed as the link itself.
        struct stat target;
        // A link is removed only when it resolves to a folder. A dangling link, or a link to a
        // file, gives ERROR_DIRECTORY.
        if (stat(host.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
            return ERROR_DIRECTORY;
        FolderNameChange change(host);
        if (unlink(host.c_str()) != 0)
            return Win32ErrorFromErrno(errno);
        change.Removed();
        return ERROR_SUCCESS;
    }
    if (!S_ISDIR(st.st_mode))
        return ERROR_DIRECTORY;
    // Neither the host root nor the folder that stands for drive C's root is ever removed.
    if (host == "/" || host == DriveCRoot())
        return ERROR_ACCESS_DENIED;
    // A read-only folder record stops the removal before any change is tried.
    if (ReadFileRecord(-1, host, st).attributes & FILE_ATTRIBUTE_READONLY)
        return ERROR_ACCESS_DENIED;
    FolderNameChange change(host);
    if (rmdir(host.c_str()) != 0)
        return errno == EEXIST || errno == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY : Win32ErrorFromErrno(errno);
    change.Removed();
    // The record is forgotten by the status taken before removal, because the path can no longer
    // be looked at.
    ForgetFileRecord(st);
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace winplat

// The security attributes are ignored. The folder gets mode 0777 as reduced by the process umask.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    return winplat::ReportResult(winplat::CreateFolder(path));
}

BOOL RemoveDirectoryW(LPCWSTR path) { return winplat::ReportResult(winplat::RemoveFolder(path)); }
