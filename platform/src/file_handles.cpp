// CreateFileW and the file objects behind its handles.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "file_faults.h"
#include "file_errors.h"
#include "file_object.h"
#include "file_path_argument.h"
#include "file_records.h"
#include "folder_names.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/testing.h"

namespace winplat {
namespace {

std::atomic<size_t> g_open_files{0};

constexpr DWORD kReadRights = FILE_READ_DATA | FILE_EXECUTE;
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA;
constexpr DWORD kShareBits = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What an open asks of the host.
struct OpenRequest {
    std::string host;
    DWORD rights;
    DWORD share;
    DWORD disposition;
    DWORD flags;
};

bool Truncates(DWORD disposition) { return disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING; }

// The host open flags: read-write whenever data is written, so that the
// descriptor can also carry the share locks (which need read access);
// write-only only where the host refuses reading.
int HostOpenFlags(const OpenRequest& request, bool reading_refused)
{
    bool writes = (request.rights & kWriteRights) || Truncates(request.disposition);
    int flags = O_CLOEXEC | O_NOCTTY;
    if (writes)
        flags |= reading_refused ? O_WRONLY : O_RDWR;
    else
        flags |= O_RDONLY;
    if ((request.rights & FILE_APPEND_DATA) && !(request.rights & FILE_WRITE_DATA))
        flags |= O_APPEND;
    if (request.flags & FILE_FLAG_WRITE_THROUGH)
        flags |= O_DSYNC;
    return flags;
}

int OpenHost(const OpenRequest& request, int extra_flags)
{
    int fd = open(request.host.c_str(), HostOpenFlags(request, false) | extra_flags, 0666);
    if (fd < 0 && errno == EACCES && !(request.rights & kReadRights) &&
        ((request.rights & kWriteRights) || Truncates(request.disposition)))
        fd = open(request.host.c_str(), HostOpenFlags(request, true) | extra_flags, 0666);
    return fd;
}

// Why an existing file cannot be opened as asked, or ERROR_SUCCESS.
DWORD RefusalOfExisting(const OpenRequest& request, const struct stat& st)
{
    if (request.disposition == CREATE_NEW)
        return ERROR_FILE_EXISTS;  // the name is taken, whatever it names
    if (S_ISDIR(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
        return ERROR_ACCESS_DENIED;  // pipes and sockets would block or misbehave
    bool read_only = S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
    if (read_only && ((request.rights & kWriteRights) || Truncates(request.disposition) ||
                      (request.flags & FILE_FLAG_DELETE_ON_CLOSE)))
        return ERROR_ACCESS_DENIED;
    if (request.disposition == CREATE_ALWAYS) {
        // Overwriting a hidden or system file must repeat those attributes.
        FileRecord record = ReadFileRecord(-1, request.host, st);
        DWORD guarded = record.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (guarded & ~request.flags)
            return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

// Opens or creates the host file. On success *created tells whether this
// call made it.
DWORD OpenOrCreate(const OpenRequest& request, const PathLook& look, int* fd, bool* created)
{
    // A new name asks for no look first: the exclusive create answers
    // whether it was free. Whatever else it meets is settled below.
    if (request.disposition == CREATE_NEW && look.state != PathLook::kFound) {
        FolderNameChange change(request.host, look.FolderStatus());
        *fd = OpenHost(request, O_CREAT | O_EXCL);
        if (*fd >= 0) {
            change.Added();
            *created = true;
            return ERROR_SUCCESS;
        }
    }
    // A file can vanish or appear between the look and the open; a few
    // rounds settle it.
    for (int round = 0; round < 4; ++round) {
        struct stat st;
        // The first look is the one the path's mapping took, where it tells.
        if ((round == 0 ? StatMapped(request.host, look, true, &st) : stat(request.host.c_str(), &st)) == 0) {
            DWORD refusal = RefusalOfExisting(request, st);
            if (refusal != ERROR_SUCCESS)
                return refusal;
            *fd = OpenHost(request, 0);
            if (*fd >= 0) {
                *created = false;
                return ERROR_SUCCESS;
            }
            if (errno == ENOENT)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        if (errno != ENOENT)
            return Win32ErrorFromErrno(errno);
        if (request.disposition == OPEN_EXISTING || request.disposition == TRUNCATE_EXISTING)
            return MissingPathError(request.host);
        FolderNameChange change(request.host, round == 0 && request.disposition != CREATE_NEW ? look.FolderStatus()
                                                                                               : nullptr);
        *fd = OpenHost(request, O_CREAT | O_EXCL);
        if (*fd >= 0) {
            change.Added();
            *created = true;
            return ERROR_SUCCESS;
        }
        if (errno == ENOENT)
            return MissingPathError(request.host);
        if (errno != EEXIST)
            return Win32ErrorFromErrno(errno);
        // The name is taken (by a link that leads nowhere, when the look
        // found nothing): a new file cannot have it.
        if (request.disposition == CREATE_NEW)
            return ERROR_FILE_EXISTS;
    }
    return ERROR_ACCESS_DENIED;  // a dangling link or a name that keeps changing
}

// Empties an opened file. An empty one only has its times set as a
// truncation sets them: truncating it again would make ext4 write its data
// out at close ("replace via truncate"), which costs a flush per copy into a
// fresh temporary name.
DWORD TruncateOpened(int fd, const struct stat& st)
{
    if (st.st_size == 0) {
        struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        return futimens(fd, times) == 0 ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
    }
    return ftruncate(fd, 0) == 0 ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
}

// Gives a file the attributes of its creation (or of its overwriting by
// CREATE_ALWAYS, which keeps its creation time).
void ApplyCreationAttributes(int fd, const std::string& host, const struct stat& st, bool created, DWORD flags)
{
    FileRecord record;
    if (!created)
        record.creation = ReadFileRecord(fd, host, st).creation;
    record.attributes = flags & kKeptFileAttributes;
    if (created && record.IsEmpty())
        ForgetFileRecord(st);  // a record left by an earlier file of this inode
    else
        WriteFileRecord(fd, host, st, record);
    if (created && (flags & FILE_ATTRIBUTE_READONLY))
        fchmod(fd, st.st_mode & 07555);
}

}  // namespace

DWORD MapGenericFileRights(DWORD access)
{
    DWORD rights = access & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
    if (access & GENERIC_READ)
        rights |= FILE_GENERIC_READ;
    if (access & GENERIC_WRITE)
        rights |= FILE_GENERIC_WRITE;
    if (access & GENERIC_EXECUTE)
        rights |= FILE_GENERIC_EXECUTE;
    if (access & GENERIC_ALL)
        rights |= FILE_ALL_ACCESS;
    return rights;
}

FileObject::FileObject(int fd, DWORD rights, const std::string& host) : fd_(fd), rights_(rights), host_(host)
{
    ++g_open_files;
}

FileObject::~FileObject()
{
    {
        auto guard = LockShareModes();
        claim_.ReleaseBeforeClose();
        close(fd_);
    }
    --g_open_files;
}

bool FileObject::CanRead() const { return (rights_ & FILE_READ_DATA) != 0; }

bool FileObject::CanWrite() const { return (rights_ & kWriteRights) != 0; }

std::shared_ptr<FileObject> LookupFile(HANDLE handle)
{
    std::shared_ptr<FileObject> file = LookupHandleAs<FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

namespace test {

size_t CountOpenFiles() { return g_open_files; }

}  // namespace test
}  // namespace winplat

using winplat::FileObject;

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags_and_attributes, HANDLE template_file)
{
    winplat::OpenRequest request;
    request.rights = winplat::MapGenericFileRights(access);
    request.share = share;
    request.disposition = disposition;
    request.flags = flags_and_attributes;
    if (request.flags & FILE_FLAG_DELETE_ON_CLOSE)
        request.rights |= DELETE;
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING || (share & ~winplat::kShareBits) ||
        (request.flags & FILE_FLAG_OVERLAPPED) ||
        (disposition == TRUNCATE_EXISTING && !(request.rights & FILE_WRITE_DATA))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (DWORD fault = winplat::TakeOpenFault()) {
        SetLastError(fault);
        return INVALID_HANDLE_VALUE;
    }
    bool names_folder = false;
    winplat::PathLook look;
    DWORD error = winplat::MapPathArgument(path, &request.host, &names_folder, &look);
    if (error == ERROR_SUCCESS && names_folder) {
        struct stat st;
        error = stat(request.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_INVALID_NAME;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }

    auto guard = winplat::LockShareModes();
    int fd = -1;
    bool created = false;
    error = winplat::OpenOrCreate(request, look, &fd, &created);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<FileObject> file(new (std::nothrow) FileObject(fd, request.rights, request.host));
    if (!file) {
        close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    file->SetOpenedStatus(st);
    // The claim comes before any change, so that a refused open truncates
    // nothing.
    error = file->Claim().Claim(fd, st, request.rights, share);
    if (error == ERROR_SUCCESS && !created && winplat::Truncates(disposition) && S_ISREG(st.st_mode))
        error = winplat::TruncateOpened(fd, st);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    if (created || disposition == CREATE_ALWAYS)
        winplat::ApplyCreationAttributes(fd, request.host, st, created, request.flags);
    if (request.flags & FILE_FLAG_DELETE_ON_CLOSE)
        file->Claim().DeleteOnLastRelease(request.host);
    if (request.flags & FILE_FLAG_SEQUENTIAL_SCAN)
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    else if (request.flags & FILE_FLAG_RANDOM_ACCESS)
        posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    HANDLE handle = winplat::InsertHandle(file);
    SetLastError(!created && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return handle;
}
