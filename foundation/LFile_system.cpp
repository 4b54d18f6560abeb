// LFile: plain operations on names, the busy tests and lock files.
#include "foundation/LFile.h"
#include "foundation/LPath.h"
#include "winplat/errors.h"

namespace {

// Whether an open of an existing file with this access and share mode is
// refused because of another open.
bool IsHeldAgainst(const WCHAR* path, DWORD access, DWORD share)
{
    HANDLE handle = CreateFileW(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
    return false;
}

}  // namespace

bool LFile::Exists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool LFile::IsFolder(const WCHAR* path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool LFile::DeleteFile(const WCHAR* path) { return DeleteFileW(path) != FALSE; }

bool LFile::CreateFolder(const WCHAR* path) { return CreateDirectoryW(path, nullptr) != FALSE; }

bool LFile::RemoveFolder(const WCHAR* path) { return RemoveDirectoryW(path) != FALSE; }

bool LFile::ClearAttributes(const WCHAR* path) { return SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL) != FALSE; }

bool LFile::CopyFile(const WCHAR* from, const WCHAR* to) { return CopyFileW(from, to, FALSE) != FALSE; }

bool LFile::IsLockedForWriting(const WCHAR* path) { return IsHeldAgainst(path, GENERIC_WRITE, FILE_SHARE_WRITE); }

bool LFile::IsLockedForReading(const WCHAR* path) { return IsHeldAgainst(path, GENERIC_READ, FILE_SHARE_READ); }

bool LFile::AcquireLockFile(const WCHAR* path)
{
    Close();
    WCHAR lock[MAX_PATH];
    // A cut lock name could be another file, even the document itself
    // ("name." for "name"): no lock is taken then, as for any other failure.
    if (!LReplaceExtension(lock, path, u".lck"))
        return true;
    HANDLE handle = CreateFileW(lock, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (Take(handle))
        return true;
    return GetLastError() != ERROR_SHARING_VIOLATION;
}
