// LFile: file and folder copies with progress and cancellation (LFile.h).
#include "foundation/LFile.h"
#include "foundation/LFileReader.h"
#include "foundation/LFindFiles.h"
#include "foundation/LPath.h"
#include "foundation/LProgress.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LSubRangeProgress.h"
#include "winplat/errors.h"

namespace {

constexpr DWORD kOpenBudget = 1000;
constexpr DWORD kChunk = 32768;

// Copies the bytes of an open source into an open target.
LResult CopyBytes(LProgress& progress, LFile& source, LFile& target)
{
    uint64_t total = source.GetSize();
    uint64_t remaining = total;
    double lastReported = 0.0;
    BYTE buffer[kChunk];
    while (remaining > 0) {
        if (progress.IsCancelled())
            return LResult::kCancelled;
        DWORD n = remaining < kChunk ? static_cast<DWORD>(remaining) : kChunk;
        if (source.Read(buffer, n) != n || target.Write(buffer, n) != n)
            return LResult::kFailed;
        remaining -= n;
        double fraction = static_cast<double>(total - remaining) / static_cast<double>(total);
        // At most once per whole percent, for a progress that repaints.
        if (fraction - lastReported >= 0.01) {
            lastReported = fraction;
            progress.SetProgress(fraction);
        }
    }
    return LResult::kDone;
}

// Makes a fresh file in folder for the bytes of a copy, named as
// GetTempFileNameW names its files ("cpy" and hex digits), new and
// unshared, in one open: taken names move on to the next number.
bool CreatePartial(const WCHAR* folder, WCHAR* partial, LFile& target)
{
    static volatile LONG next = static_cast<LONG>(GetTickCount() + GetCurrentProcessId() * 40503u);
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        UINT number = static_cast<UINT>(InterlockedExchangeAdd(&next, 1)) & 0xFFFF;
        if (number == 0)
            continue;
        if (GetTempFileNameW(folder, u"cpy", number, partial) == 0)
            return false;
        if (target.CreateNew(partial))
            return true;
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

}  // namespace

LResult LFile::CopyFileWithProgress(LProgress& progress, const LCopyRequest& request)
{
    WCHAR name[kLNameSize];
    progress.SetStatusText(u"Copy File", 0);
    progress.SetStatusText(GetFileNamePart(name, request.to), 1);
    progress.SetProgress(0.0);

    WCHAR folder[kLNameSize];
    LGetFolderPart(folder, request.to);
    if (folder[0] != 0 && !IsFolder(folder))
        return LResult::kFailed;
    LFileReader source(request.from, kOpenBudget);
    if (!source.IsOpen())
        return LResult::kFailed;
    // A target that is not there yet is written in place, and deleted when
    // the copy fails. Over any other the bytes go to a fresh name beside it
    // and replace it only when whole, so that a failed copy leaves an
    // existing file as it was.
    LFile target;
    WCHAR partial[kLNameSize];
    bool inPlace = target.CreateNew(request.to);
    if (!inPlace && !CreatePartial(folder[0] != 0 ? folder : u".", partial, target))
        return LResult::kFailed;
    const WCHAR* made = inPlace ? request.to : partial;

    LResult result = CopyBytes(progress, source, target);
    if (result == LResult::kDone) {
        FILETIME time;
        if (source.GetLastWriteTime(time))
            target.SetLastWriteTime(time);
    }
    target.Close();
    source.Close();
    if (result == LResult::kDone && !inPlace && !MoveFile(partial, request.to, kOpenBudget))
        result = LResult::kFailed;
    if (result != LResult::kDone) {
        DeleteFile(made);
        return result;
    }
    progress.SetProgress(1.0);
    return result;
}

LResult LFile::CopyFolderWithProgress(LProgress& progress, const LCopyRequest& request)
{
    // A plain file is no folder to copy, and a copy without its target
    // folder holds nothing: both fail, with nothing made.
    if (!IsFolder(request.from) || IsSameOrInside(request.to, request.from))
        return LResult::kFailed;
    if (!IsFolder(request.to) && !CreateFolderChain(request.to) && !IsFolder(request.to))
        return LResult::kFailed;
    uint64_t count = 0;
    for (LFindFiles find(request.from); find.IsValid(); find.Next())
        count += find.IsDotEntry() ? 0 : 1;
    if (count == 0)
        count = 1;

    uint64_t k = 0;
    for (LFindFiles find(request.from); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        // Entries that came since the count share the last share.
        double start = static_cast<double>(k < count ? k : count - 1) / static_cast<double>(count);
        LSubRangeProgress part(&progress, start, 1.0 / static_cast<double>(count));
        ++k;
        WCHAR childFrom[kLNameSize], childTo[kLNameSize];
        if (!LMakeFullPath(childFrom, request.from, find.GetName(), u"") ||
            !LMakeFullPath(childTo, request.to, find.GetName(), u""))
            return LResult::kFailed;
        LCopyRequest child{childFrom, childTo};
        LResult result = LResult::kDone;
        if (find.IsFolder()) {
            if (find.IsLink())
                continue;  // never followed: it could lead back into the tree
            CreateFolderChain(childTo);
            result = CopyFolderWithProgress(part, child);
        } else {
            result = CopyFileWithProgress(part, child);
        }
        if (result != LResult::kDone)
            return result;
    }
    return LResult::kDone;
}
