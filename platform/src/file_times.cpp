// The times of open files.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "file_errors.h"
#include "file_info.h"
#include "file_object.h"
#include "file_records.h"
#include "file_time_ticks.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

// SetFileTime leaves a time alone when it is not given, 0 or all bits set.
bool IsGiven(const FILETIME* time)
{
    if (!time)
        return false;
    // Both 0 and all bits set count as not given.
    ULONGLONG ticks = TicksFromFileTime(*time);
    return ticks != 0 && ticks != ~0ull;
}

}  // namespace
}  // namespace winplat

using winplat::FileObject;

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write)
{
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    if (!file)
        return FALSE;
    struct stat st;
    // One status serves the access and write times; only the creation time needs more.
    if (fstat(file->Descriptor(), &st) != 0) {
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    // Only the creation time needs the record and the birth time.
    if (creation) {
        // The creation time combines the record kept beside the file with the host's status, so it
        // is read only when asked for.
        winplat::FileRecord record = winplat::ReadFileRecord(file->Descriptor(), file->HostPath(), st);
        *creation = winplat::FileTimeFromTicks(
            winplat::TimesFromHost(file->Descriptor(), file->HostPath(), st, record).creation);
    }
    if (last_access)
        *last_access = winplat::FileTimeFromTicks(winplat::TicksFromTimespec(st.st_atim));
    if (last_write)
        *last_write = winplat::FileTimeFromTicks(winplat::TicksFromTimespec(st.st_mtim));
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME* creation, const FILETIME* last_access, const FILETIME* last_write)
{
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    if (!file)
        return FALSE;
    // Checked before looking at any argument, so even a call with all three null fails on a handle
    // lacking this right.
    if (!(file->Rights() & FILE_WRITE_ATTRIBUTES)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    int fd = file->Descriptor();
    if (winplat::IsGiven(last_access) || winplat::IsGiven(last_write)) {
        struct timespec times[2];
        // The slot that is not given keeps UTIME_OMIT and stays unchanged; a given slot is
        // replaced whole.
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_nsec = UTIME_OMIT;
        if (winplat::IsGiven(last_access))
            times[0] = winplat::TimespecFromTicks(winplat::TicksFromFileTime(*last_access));
        if (winplat::IsGiven(last_write))
            times[1] = winplat::TimespecFromTicks(winplat::TicksFromFileTime(*last_write));
        // Both times are set in one call. This runs before the creation time is written, so a
        // later failure still leaves them changed.
        if (futimens(fd, times) != 0) {
            SetLastError(winplat::Win32ErrorFromErrno(errno));
            return FALSE;
        }
    }
    if (winplat::IsGiven(creation)) {
        // The host cannot set a birth time; the record beside the file keeps it.
        struct stat st;
        // The status is taken again after futimens, which may have changed it.
        if (fstat(fd, &st) != 0) {
            SetLastError(winplat::Win32ErrorFromErrno(errno));
            return FALSE;
        }
        // Reads the record first and changes only its creation field, so the other fields are
        // written back as they were.
        winplat::FileRecord record = winplat::ReadFileRecord(fd, file->HostPath(), st);
        record.creation = winplat::TicksFromFileTime(*creation);
        DWORD error = winplat::WriteFileRecord(fd, file->HostPath(), st, record);
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return FALSE;
        }
    }
    return TRUE;
}
