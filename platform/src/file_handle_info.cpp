// What an open file is: GetFileInformationByHandle.
#include <errno.h>
#include <sys/stat.h>

#include "file_errors.h"
#include "file_info.h"
#include "file_object.h"
#include "file_records.h"
#include "file_time_ticks.h"
#include "winplat/errors.h"
#include "winplat/file.h"

using winplat::FileObject;

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION information)
{
    if (!information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<FileObject> file = winplat::LookupFile(handle);
    // FALSE is returned here without setting a last error in this function.
    if (!file)
        return FALSE;
    struct stat st;
    if (fstat(file->Descriptor(), &st) != 0) {
        SetLastError(winplat::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    // The kept record supplies the Windows attributes and times that the host status lacks.
    winplat::FileRecord record = winplat::ReadFileRecord(file->Descriptor(), file->HostPath(), st);
    winplat::FileTimes times = winplat::TimesFromHost(file->Descriptor(), file->HostPath(), st, record);
    information->dwFileAttributes = winplat::AttributesFromHost(st, record);
    information->ftCreationTime = winplat::FileTimeFromTicks(times.creation);
    information->ftLastAccessTime = winplat::FileTimeFromTicks(times.last_access);
    information->ftLastWriteTime = winplat::FileTimeFromTicks(times.last_write);
    // The host device stands for the volume and the inode for the file
    // index: together they tell one file from another, whatever its names.
    information->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev ^ (static_cast<ULONGLONG>(st.st_dev) >> 32));
    ULONGLONG size = static_cast<ULONGLONG>(st.st_size);
    // The 64-bit size is split into halves; 0x100000005 gives high 1 and low 5.
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    // The inode is split in the same way to give the file index.
    ULONGLONG index = static_cast<ULONGLONG>(st.st_ino);
    information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    information->nFileIndexLow = static_cast<DWORD>(index);
    return TRUE;
}
