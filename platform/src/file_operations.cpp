// Operations on file names: delete, rename and copy.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "file_errors.h"
#include "file_info.h"
#include "file_object.h"
#include "file_path_argument.h"
#include "file_records.h"
#include "file_share_modes.h"
#include "file_time_ticks.h"
#include "folder_names.h"
#include "path_map.h"
#include "text_utf.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kKnownMoveFlags =
    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_WRITE_THROUGH;

// Removing or renaming a name needs delete access to its file, as it does
// on Windows: the claim holds a descriptor of the file until it goes.
class DeleteAccess
{
public:
    ~DeleteAccess() { Release(); }

    void Release()
    {
        claim_.ReleaseBeforeClose();
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    // Call with LockShareModes() held. Only regular files take part.
    DWORD Claim(const std::string& host, const struct stat& st)
    {
        if (!S_ISREG(st.st_mode))
            return ERROR_SUCCESS;
        fd_ = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat opened;
        if (fd_ >= 0 && (fstat(fd_, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)) {
            close(fd_);
            fd_ = -1;
        }
        return claim_.Claim(fd_, st, DELETE, kShareAll);
    }

private:
    ShareClaim claim_;
    int fd_ = -1;
};

bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR); }

DWORD LstatArgument(const std::string& host, const PathLook& look, struct stat* st)
{
    if (StatMapped(host, look, false, st) == 0)
        return ERROR_SUCCESS;
    return errno == ENOENT ? MissingPathError(host) : Win32ErrorFromErrno(errno);
}

// The last component of a path as the caller spelled it, for renames that
// only change its case.
std::string SpelledName(LPCWSTR path)
{
    std::u16string full;
    if (NormalizeWindowsPath(path, &full) != ERROR_SUCCESS)
        return std::string();
    size_t slash = full.find_last_of(u'\\');
    return ToUtf8(full.substr(slash + 1));
}

DWORD RenameHost(const std::string& from, const std::string& to, bool replace)
{
    int r = replace ? rename(from.c_str(), to.c_str())
                    : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && !replace && errno == EINVAL) {
        // A file system without no-replace renames: a hard link cannot
        // replace either, and works for files.
        if (link(from.c_str(), to.c_str()) == 0) {
            unlink(from.c_str());
            return ERROR_SUCCESS;
        }
    }
    if (r == 0)
        return ERROR_SUCCESS;
    return errno == EEXIST ? ERROR_ALREADY_EXISTS : Win32ErrorFromErrno(errno);
}

// to_folder, when given, is a look at the target's folder taken just before.
DWORD Rename(const std::string& from, const std::string& to, bool replace, const struct stat* to_folder = nullptr)
{
    std::string folder = HostParent(from);
    if (folder == HostParent(to)) {
        FolderNameChange change(from, to.substr(to.find_last_of('/') + 1), to_folder);
        DWORD error = RenameHost(from, to, replace);
        if (error == ERROR_SUCCESS)
            change.Renamed();
        return error;
    }
    FolderNameChange gone(from);
    FolderNameChange made(to, to_folder);
    DWORD error = RenameHost(from, to, replace);
    if (error == ERROR_SUCCESS) {
        gone.Removed();
        made.Added();
    }
    return error;
}

void SyncFolderOf(const std::string& host)
{
    int fd = open(HostParent(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Removes a copy that did not come off, read-only or not.
void RemoveFailedCopy(LPCWSTR target)
{
    DWORD error = GetLastError();
    SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(target);
    SetLastError(error);
}

DWORD MoveFile(LPCWSTR existing, LPCWSTR target, DWORD flags)
{
    if (!target || (flags & ~kKnownMoveFlags) || (flags & MOVEFILE_DELAY_UNTIL_REBOOT))
        return ERROR_INVALID_PARAMETER;
    std::string from;
    std::string to;
    PathLook from_look;
    PathLook to_look;
    DWORD error = MapPathArgument(existing, &from, nullptr, &from_look);
    if (error == ERROR_SUCCESS)
        error = MapPathArgument(target, &to, nullptr, &to_look);
    if (error != ERROR_SUCCESS)
        return error;

    auto guard = LockShareModes();
    struct stat source;
    error = LstatArgument(from, from_look, &source);
    if (error != ERROR_SUCCESS)
        return error;
    DeleteAccess source_access;
    error = source_access.Claim(from, source);
    if (error != ERROR_SUCCESS)
        return error;

    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    struct stat old_target;
    bool replaces = StatMapped(to, to_look, false, &old_target) == 0;
    DeleteAccess target_access;
    if (replaces) {
        if (old_target.st_dev == source.st_dev && old_target.st_ino == source.st_ino) {
            // The same file under another case (or the same name): the name
            // takes the spelling asked for.
            std::string folder = HostParent(to);
            std::string spelled = folder + (folder == "/" ? "" : "/") + SpelledName(target);
            return spelled == from ? ERROR_SUCCESS : Rename(from, spelled, true);
        }
        if (!replace)
            return ERROR_ALREADY_EXISTS;
        if (S_ISDIR(old_target.st_mode) || S_ISDIR(source.st_mode) || IsReadOnlyFile(old_target))
            return ERROR_ACCESS_DENIED;
        error = target_access.Claim(to, old_target);
        if (error != ERROR_SUCCESS)
            return error;
    } else if (errno != ENOENT) {
        return Win32ErrorFromErrno(errno);
    }

    error = Rename(from, to, replace, to_look.FolderStatus());
    // The target's folder is looked for only when the rename did not find
    // its way.
    if (error == ERROR_FILE_NOT_FOUND && MissingPathError(to) == ERROR_PATH_NOT_FOUND)
        return ERROR_PATH_NOT_FOUND;
    if (error == ERROR_NOT_SAME_DEVICE && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(source.st_mode)) {
        // The copy opens both files itself; the share lock stays held.
        source_access.Release();
        target_access.Release();
        if (!CopyFileW(existing, target, !replace))
            return GetLastError();
        // A read-only file moves as a rename would move it.
        DWORD attributes = GetFileAttributesW(existing);
        bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        if (read_only)
            SetFileAttributesW(existing, attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!DeleteFileW(existing)) {
            error = GetLastError();
            if (read_only)
                SetFileAttributesW(existing, attributes);
            RemoveFailedCopy(target);  // leave one file, not two
            return error;
        }
        return ERROR_SUCCESS;
    }
    if (error != ERROR_SUCCESS)
        return error;
    if (replaces && old_target.st_nlink <= 1)
        ForgetFileRecord(old_target);
    if (flags & MOVEFILE_WRITE_THROUGH)
        SyncFolderOf(to);
    return ERROR_SUCCESS;
}

// The last-write time and attributes of a file just opened, as its open
// found it, its record read through the descriptor rather than by its name
// again.
bool DescribeOpenFile(HANDLE handle, FILETIME* written, DWORD* attributes)
{
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return false;
    const struct stat& st = file->OpenedStatus();
    FileRecord record = ReadFileRecord(file->Descriptor(), file->HostPath(), st);
    *written = FileTimeFromTicks(TicksFromTimespec(st.st_mtim));
    *attributes = AttributesFromHost(st, record);
    return true;
}

// Copies the data between two open handles in blocks.
bool CopyData(HANDLE from, HANDLE to)
{
    constexpr DWORD kBlock = 64 * 1024;
    char* block = new (std::nothrow) char[kBlock];
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // A short block from a regular file was its last.
    std::shared_ptr<FileObject> source = LookupFile(from);
    bool regular = source && source->IsRegular();
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, block, kBlock, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        DWORD put = 0;
        if (!WriteFile(to, block, got, &put, nullptr)) {
            ok = false;
            break;
        }
        if (regular && got < kBlock)
            break;
    }
    delete[] block;
    return ok;
}

}  // namespace
}  // namespace winplat

BOOL DeleteFileW(LPCWSTR path)
{
    std::string host;
    bool names_folder = false;
    winplat::PathLook look;
    DWORD error = winplat::MapPathArgument(path, &host, &names_folder, &look);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    auto guard = winplat::LockShareModes();
    struct stat st;
    error = winplat::LstatArgument(host, look, &st);
    // A device or a pipe is no file Windows could delete by name; a link
    // goes itself, never what it leads to.
    bool deletable = S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
    if (error == ERROR_SUCCESS && (!deletable || winplat::IsReadOnlyFile(st)))
        error = ERROR_ACCESS_DENIED;
    else if (error == ERROR_SUCCESS && names_folder)
        error = ERROR_INVALID_NAME;
    winplat::DeleteAccess access;
    if (error == ERROR_SUCCESS)
        error = access.Claim(host, st);
    winplat::FolderNameChange change(host);
    if (error == ERROR_SUCCESS && unlink(host.c_str()) != 0)
        error = winplat::Win32ErrorFromErrno(errno);
    if (error == ERROR_SUCCESS)
        change.Removed();
    if (error == ERROR_SUCCESS && st.st_nlink <= 1)
        winplat::ForgetFileRecord(st);
    return winplat::ReportResult(error);
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags)
{
    return winplat::ReportResult(winplat::MoveFile(existing, target, flags));
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) { return MoveFileExW(existing, target, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL fail_if_exists)
{
    HANDLE from = CreateFileW(existing, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (from == INVALID_HANDLE_VALUE)
        return FALSE;
    FILETIME written;
    DWORD attributes;
    if (!winplat::DescribeOpenFile(from, &written, &attributes)) {
        DWORD error = GetLastError();
        CloseHandle(from);
        SetLastError(error);
        return FALSE;
    }
    DWORD kept = attributes & winplat::kKeptFileAttributes;
    // A target that is not there yet is made as new; only one that is
    // there needs its attributes looked at.
    DWORD repeat = 0;
    HANDLE to = CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, kept | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (to == INVALID_HANDLE_VALUE && !fail_if_exists && GetLastError() == ERROR_FILE_EXISTS) {
        DWORD old = GetFileAttributesW(target);
        if (old != INVALID_FILE_ATTRIBUTES && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN))) {
            CloseHandle(from);
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Overwriting a system file must name the attribute, which the
        // source's own attributes may not.
        repeat = old != INVALID_FILE_ATTRIBUTES ? old & FILE_ATTRIBUTE_SYSTEM : 0;
        to = CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, kept | repeat | FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    }
    if (to == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        CloseHandle(from);
        SetLastError(error);
        return FALSE;
    }
    bool ok = winplat::CopyData(from, to) && SetFileTime(to, nullptr, nullptr, &written);
    DWORD error = GetLastError();
    CloseHandle(to);
    CloseHandle(from);
    // The target was made with the source's kept attributes; only read-only,
    // or a system attribute the source lacks, is still to set.
    bool settled = !(attributes & FILE_ATTRIBUTE_READONLY) && !(repeat & ~attributes);
    if (ok && !settled && !SetFileAttributesW(target, attributes)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        SetLastError(error);
        winplat::RemoveFailedCopy(target);  // no half copy stays behind
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
