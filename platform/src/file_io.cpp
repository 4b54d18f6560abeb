// Reading, writing, positions and sizes of open files.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_errors.h"
#include "file_faults.h"
#include "file_object.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

// The offset an OVERLAPPED names; all bits set means the end of the file.
bool OverlappedOffset(int fd, const OVERLAPPED* overlapped, off_t* offset)
{
    if (overlapped->Offset == 0xFFFFFFFFu && overlapped->OffsetHigh == 0xFFFFFFFFu) {
        struct stat st;
        if (fstat(fd, &st) != 0)
            return false;
        *offset = st.st_size;
        return true;
    }
    ULONGLONG value = (static_cast<ULONGLONG>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
    if (value > static_cast<ULONGLONG>(INT64_MAX)) {
        errno = EINVAL;
        return false;
    }
    *offset = static_cast<off_t>(value);
    return true;
}

// Moves count bytes with the host call, retrying interrupted and partial
// transfers; stops at the end of the file. Returns the bytes moved and
// leaves errno set when it stopped on an error (else 0).
template <typename Transfer>
DWORD TransferAll(DWORD count, Transfer transfer)
{
    DWORD done = 0;
    errno = 0;
    while (done < count) {
        ssize_t n = transfer(done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done;
        }
        if (n == 0) {
            errno = 0;
            break;
        }
        done += static_cast<DWORD>(n);
    }
    errno = 0;
    return done;
}

// The position a seek lands on, or an error.
DWORD SeekTarget(int fd, LONGLONG distance, DWORD method, LONGLONG* target)
{
    LONGLONG base;
    if (method == FILE_BEGIN) {
        base = 0;
    } else if (method == FILE_CURRENT) {
        off_t now = lseek(fd, 0, SEEK_CUR);
        if (now < 0)
            return Win32ErrorFromErrno(errno);
        base = now;
    } else if (method == FILE_END) {
        struct stat st;
        if (fstat(fd, &st) != 0)
            return Win32ErrorFromErrno(errno);
        base = st.st_size;
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    if (__builtin_add_overflow(base, distance, target))
        return ERROR_INVALID_PARAMETER;
    if (*target < 0)
        return ERROR_NEGATIVE_SEEK;
    return ERROR_SUCCESS;
}

// Seeks after the test faults have had their say; on failure nothing moves.
DWORD Seek(HANDLE handle, LONGLONG distance, DWORD method, bool fits_32_bits, LONGLONG* target)
{
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return ERROR_INVALID_HANDLE;
    DWORD error = SeekTarget(file->Descriptor(), distance, method, target);
    if (error == ERROR_SUCCESS && fits_32_bits && *target > 0xFFFFFFFFll)
        error = ERROR_INVALID_PARAMETER;
    if (error == ERROR_SUCCESS)
        error = TakeSeekFault();
    if (error == ERROR_SUCCESS && lseek(file->Descriptor(), static_cast<off_t>(*target), SEEK_SET) < 0)
        error = Win32ErrorFromErrno(errno);
    return error;
}

bool FileSize(HANDLE handle, LONGLONG* size)
{
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return false;
    struct stat st;
    if (fstat(file->Descriptor(), &st) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return false;
    }
    *size = st.st_size;
    return true;
}

}  // namespace
}  // namespace winplat

using winplat::FileObject;

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD to_read, LPDWORD read, LPOVERLAPPED overlapped)
{
    if (read)
        *read = 0;
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    if (!file)
        return FALSE;
    if (!file->CanRead()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!buffer && to_read) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int fd = file->Descriptor();
    off_t offset = 0;
    if (overlapped && !winplat::OverlappedOffset(fd, overlapped, &offset)) {
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    DWORD allowed;
    DWORD fault = winplat::ReadAllowance(to_read, &allowed);
    char* bytes = static_cast<char*>(buffer);
    DWORD done = winplat::TransferAll(allowed, [&](DWORD at, DWORD count) {
        return overlapped ? pread(fd, bytes + at, count, offset + at) : ::read(fd, bytes + at, count);
    });
    int host_error = errno;
    winplat::CountRead(done);
    if (overlapped)
        lseek(fd, offset + done, SEEK_SET);
    if (read)
        *read = done;
    if (host_error) {
        SetLastError(winplat::Win32ErrorFromErrno(host_error));
        return FALSE;
    }
    if (fault != ERROR_SUCCESS && done == allowed) {
        SetLastError(fault);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD to_write, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (written)
        *written = 0;
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    if (!file)
        return FALSE;
    if (!file->CanWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!buffer && to_write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int fd = file->Descriptor();
    off_t offset = 0;
    if (overlapped && !winplat::OverlappedOffset(fd, overlapped, &offset)) {
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    DWORD allowed;
    DWORD fault = winplat::WriteAllowance(to_write, &allowed);
    const char* bytes = static_cast<const char*>(buffer);
    DWORD done = winplat::TransferAll(allowed, [&](DWORD at, DWORD count) {
        return overlapped ? pwrite(fd, bytes + at, count, offset + at) : ::write(fd, bytes + at, count);
    });
    int host_error = errno;
    winplat::CountWritten(done);
    if (overlapped)
        lseek(fd, offset + done, SEEK_SET);
    if (written)
        *written = done;
    if (host_error || (done < allowed && !fault)) {
        SetLastError(host_error ? winplat::Win32ErrorFromErrno(host_error) : ERROR_DISK_FULL);
        return FALSE;
    }
    if (fault != ERROR_SUCCESS) {
        SetLastError(fault);
        return FALSE;
    }
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER new_position, DWORD method)
{
    LONGLONG target = 0;
    DWORD error = winplat::Seek(file, distance.QuadPart, method, false, &target);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    if (new_position)
        new_position->QuadPart = target;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method)
{
    LONGLONG move = distance_high ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distance_high))
                                                           << 32) |
                                                          static_cast<DWORD>(distance))
                                  : distance;
    LONGLONG target = 0;
    DWORD error = winplat::Seek(file, move, method, distance_high == nullptr, &target);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high)
        *distance_high = static_cast<LONG>(static_cast<ULONGLONG>(target) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size)
{
    LONGLONG value;
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!winplat::FileSize(file, &value))
        return FALSE;
    size->QuadPart = value;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD size_high)
{
    LONGLONG value;
    if (!winplat::FileSize(file, &value))
        return INVALID_FILE_SIZE;
    if (size_high)
        *size_high = static_cast<DWORD>(static_cast<ULONGLONG>(value) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(value);
}

BOOL SetEndOfFile(HANDLE handle)
{
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    if (!file)
        return FALSE;
    if (!file->CanWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    off_t at = lseek(file->Descriptor(), 0, SEEK_CUR);
    if (at < 0 || ftruncate(file->Descriptor(), at) != 0) {
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    if (!file)
        return FALSE;
    if (!file->CanWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (fsync(file->Descriptor()) != 0 && errno != EINVAL) {  // EINVAL: a device without a cache
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
