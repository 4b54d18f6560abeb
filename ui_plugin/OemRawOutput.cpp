// The raw print-to-file output: noted when the job exists, deleted only
// while its path still leads to that file.
#include "ui_plugin/OemRawOutput.h"

#include "foundation/LFile.h"
#include "winplat/file.h"

namespace {

struct RawFile {
    bool noted = false;
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

RawFile g_raw;

// The plain file path leads to, into *file; false for anything else.
bool IdentifyPlainFile(const WCHAR* path, RawFile* file)
{
    constexpr DWORD kNoFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNoFile))
        return false;
    // Attributes alone, one attempt: the open takes no share of the file's
    // data, so no sharing violation can come of it.
    HANDLE handle = LFile::OpenWithRetry(path, FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    bool known = GetFileInformationByHandle(handle, &information) && !(information.dwFileAttributes & kNoFile);
    CloseHandle(handle);
    if (!known)
        return false;
    file->noted = true;
    file->volume = information.dwVolumeSerialNumber;
    file->indexHigh = information.nFileIndexHigh;
    file->indexLow = information.nFileIndexLow;
    return true;
}

}  // namespace

void OemForgetRawOutput() { g_raw = RawFile(); }

void OemNoteRawOutput(const WCHAR* path)
{
    g_raw = RawFile();
    if (path && path[0])
        IdentifyPlainFile(path, &g_raw);
}

bool OemDeleteRawOutput(const WCHAR* path)
{
    if (!g_raw.noted || !path || !path[0])
        return false;
    RawFile now;
    if (!IdentifyPlainFile(path, &now) || now.volume != g_raw.volume || now.indexHigh != g_raw.indexHigh ||
        now.indexLow != g_raw.indexLow)
        return false;
    g_raw = RawFile();
    return LFile::DeleteFile(path);
}
