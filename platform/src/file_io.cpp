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
// transfers; stops at the end of the file. A short read of a regular file
// has met its end already (only pipes and devices hand out less on their
// own), so that read is the last. Returns the bytes moved and leaves errno
// set when it stopped on an error (else 0).
template <typename Step>
DWORD TransferAll(DWORD count, bool short_read_ends, Step step)
{
    DWORD done = 0;
    while (done < count) {
        ssize_t n = step(done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done;
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
        if (short_read_ends && done < count)
            break;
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

enum class Direction { kRead, kWrite };

// ReadFile and WriteFile: the same checks, test faults, transfer and file
// pointer either way. A read that stops short has met the end of the file;
// a write that does has found the disk full.
BOOL Transfer(Direction direction, HANDLE handle, char* bytes, DWORD count, LPDWORD moved, LPOVERLAPPED overlapped)
{
    bool reading = direction == Direction::kRead;
    if (moved)
        *moved = 0;
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return FALSE;
    if (!(reading ? file->CanRead() : file->CanWrite()))
        return ReportResult(ERROR_ACCESS_DENIED);
    if (!bytes && count)
        return ReportResult(ERROR_INVALID_PARAMETER);
    int fd = file->Descriptor();
    off_t offset = 0;
    if (overlapped && !OverlappedOffset(fd, overlapped, &offset))
        return ReportResult(Win32ErrorFromErrno(errno));
    DWORD allowed;
    DWORD fault = reading ? ReadAllowance(count, &allowed) : WriteAllowance(count, &allowed);
    DWORD done = TransferAll(allowed, reading && file->IsRegular(), [&](DWORD at, DWORD n) -> ssize_t {
        if (reading)
            return overlapped ? pread(fd, bytes + at, n, offset + at) : read(fd, bytes + at, n);
        return overlapped ? pwrite(fd, bytes + at, n, offset + at) : write(fd, bytes + at, n);
    });
    int host_error = errno;
    if (reading)
        CountRead(done);
    else
        CountWritten(done);
    if (overlapped)
        lseek(fd, offset + done, SEEK_SET);
    if (moved)
        *moved = done;
    if (!host_error && !reading && done < allowed)
        host_error = ENOSPC;
    if (host_error)
        return ReportResult(Win32ErrorFromErrno(host_error));
    if (done == allowed)
        return ReportResult(fault);
    return TRUE;
}

// The file behind a handle that may write; null with the last error set
// otherwise.
std::shared_ptr<FileObject> LookupWritableFile(HANDLE handle)
{
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (file && !file->CanWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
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
    return winplat::Transfer(winplat::Direction::kRead, handle, static_cast<char*>(buffer), to_read, read, overlapped);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD to_write, LPDWORD written, LPOVERLAPPED overlapped)
{
    // The bytes are only read from; one routine serves both directions.
    return winplat::Transfer(winplat::Direction::kWrite, handle, const_cast<char*>(static_cast<const char*>(buffer)),
                             to_write, written, overlapped);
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
    std::shared_ptr<FileObject> file = winplat::LookupWritableFile(handle);
    if (!file)
        return FALSE;
    off_t at = lseek(file->Descriptor(), 0, SEEK_CUR);
    if (at < 0 || ftruncate(file->Descriptor(), at) != 0)
        return winplat::ReportResult(winplat::Win32ErrorFromErrno(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    std::shared_ptr<FileObject> file = winplat::LookupWritableFile(handle);
    if (!file)
        return FALSE;
    if (fsync(file->Descriptor()) != 0 && errno != EINVAL)  // EINVAL: a device without a cache
        return winplat::ReportResult(winplat::Win32ErrorFromErrno(errno));
    return TRUE;
}
