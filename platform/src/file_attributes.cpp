// GetFileAttributesW and SetFileAttributesW: read-only is the host
// permission of a file, the other bits are kept in the record beside it.
#include <errno.h>
#include <sys/stat.h>

#include "file_errors.h"
#include "file_info.h"
#include "file_path_argument.h"
#include "file_records.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

// The status of the file a path argument names, or an error.
DWORD StatPathArgument(LPCWSTR path, std::string* host, struct stat* st)
{
    bool names_folder = false;
    DWORD error = MapPathArgument(path, host, &names_folder);
    if (error != ERROR_SUCCESS)
        return error;
    if (stat(host->c_str(), st) != 0)
        return errno == ENOENT ? MissingPathError(*host) : Win32ErrorFromErrno(errno);
    if (names_folder && !S_ISDIR(st->st_mode))
        return ERROR_INVALID_NAME;
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace winplat

DWORD GetFileAttributesW(LPCWSTR path)
{
    std::string host;
    bool names_folder = false;
    winplat::PathLook look;
    DWORD error = winplat::MapPathArgument(path, &host, &names_folder, &look);
    // The name itself first: only a link needs a second look, at what it
    // leads to.
    struct stat link;
    struct stat st;
    bool is_link = false;
    if (error == ERROR_SUCCESS) {
        if (winplat::StatMapped(host, look, false, &link) != 0)
            error = errno == ENOENT ? winplat::MissingPathError(host) : winplat::Win32ErrorFromErrno(errno);
        else if (!(is_link = S_ISLNK(link.st_mode)))
            st = link;
        else if (stat(host.c_str(), &st) != 0) {
            // A link that leads nowhere is still there, as on Windows, which
            // shows the link itself.
            if (errno == ENOENT && !names_folder)
                return FILE_ATTRIBUTE_REPARSE_POINT;
            error = errno == ENOENT ? winplat::MissingPathError(host) : winplat::Win32ErrorFromErrno(errno);
        }
    }
    if (error == ERROR_SUCCESS && names_folder && !S_ISDIR(st.st_mode))
        error = ERROR_INVALID_NAME;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = winplat::AttributesFromHost(st, winplat::ReadFileRecord(-1, host, st));
    return is_link ? (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT : attributes;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    std::string host;
    struct stat st;
    DWORD error = winplat::StatPathArgument(path, &host, &st);
    if (error != ERROR_SUCCESS)
        return winplat::ReportResult(error);
    winplat::FileRecord record = winplat::ReadFileRecord(-1, host, st);
    if (S_ISDIR(st.st_mode)) {
        record.attributes = attributes & winplat::kKeptFolderAttributes;
        error = winplat::WriteFileRecord(-1, host, st, record);
    } else {
        record.attributes = attributes & winplat::kKeptFileAttributes;
        mode_t mode = st.st_mode & 07777;
        bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        // The record is written while the file is still writable, so that
        // the permission change comes last either way.
        if (!read_only && !(mode & S_IWUSR) && chmod(host.c_str(), mode | S_IWUSR) != 0)
            error = winplat::Win32ErrorFromErrno(errno);
        if (error == ERROR_SUCCESS) {
            stat(host.c_str(), &st);
            error = winplat::WriteFileRecord(-1, host, st, record);
        }
        if (error == ERROR_SUCCESS && read_only && (mode & 0222) && chmod(host.c_str(), mode & ~0222) != 0)
            error = winplat::Win32ErrorFromErrno(errno);
    }
    return winplat::ReportResult(error);
}
