// LFile: the operations that retry while another open of the file holds
// them up.
#include "foundation/LBackoff.h"
#include "foundation/LFile.h"
#include "foundation/LTrace.h"
#include "winplat/errors.h"

namespace {

bool IsSharingViolation(DWORD error) { return error == ERROR_SHARING_VIOLATION; }

// A folder that is gone will not come back by waiting; anything else (not
// yet empty, still open) may clear.
bool MayClearForFolder(DWORD error) { return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND; }

// Runs attempt until it succeeds, the error is not retryable or the budget
// is spent; the last error stays the last attempt's.
template <typename Attempt, typename Retryable>
bool Retry(DWORD budget, Attempt attempt, Retryable retryable)
{
    LBackoff backoff(budget);
    for (;;) {
        if (attempt())
            return true;
        if (!retryable(GetLastError()) || !backoff.WaitForRetry())
            return false;
    }
}

template <typename Attempt>
bool RetrySharing(DWORD budget, Attempt attempt)
{
    return Retry(budget, attempt, IsSharingViolation);
}

}  // namespace

HANDLE LFile::OpenWithRetry(const WCHAR* path, DWORD access, DWORD share, DWORD disposition, DWORD budget)
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    RetrySharing(budget, [&] {
        handle = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return handle;
}

bool LFile::DeleteWithRetry(const WCHAR* path, DWORD budget)
{
    return RetrySharing(budget, [&] { return DeleteFileW(path) != FALSE; });
}

bool LFile::RenameFile(const WCHAR* from, const WCHAR* to, DWORD budget)
{
    if (RetrySharing(budget, [&] { return MoveFileW(from, to) != FALSE; }))
        return true;
    if (!IsSharingViolation(GetLastError()))
        LTrace("LFile::RenameFile MoveFile Failed...");
    return false;
}

bool LFile::MoveFile(const WCHAR* from, const WCHAR* to, DWORD budget)
{
    auto move = [&] { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING) != FALSE; };
    if (RetrySharing(budget, move))
        return true;
    if (!IsSharingViolation(GetLastError()))
        LTrace("LFile::MoveFile  MoveFileEx Failed...");
    return false;
}

bool LFile::CopyWithRetry(const WCHAR* from, const WCHAR* to, DWORD budget)
{
    return RetrySharing(budget, [&] { return CopyFileW(from, to, FALSE) != FALSE; });
}

bool LFile::RemoveFolderWithRetry(const WCHAR* path, DWORD budget)
{
    return Retry(budget, [&] { return RemoveDirectoryW(path) != FALSE; }, MayClearForFolder);
}
