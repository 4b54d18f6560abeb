// LFile: file and folder copies with progress and cancellation (LFile.h).
#include "foundation/LFile.h"

#include <cstring>

#include "foundation/LArray.h"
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

// The copy of one file. checkFolder: look at the target's folder first, as
// a file's own copy does. A folder copy has just made or found that folder
// and copies into it without a look per file: a folder gone since fails at
// the target's create just the same, with nothing made.
LResult CopyOneFile(LProgress& progress, const LCopyRequest& request, bool checkFolder)
{
    WCHAR name[kLNameSize];
    progress.SetStatusText(u"Copy File", 0);
    progress.SetStatusText(LFile::GetFileNamePart(name, request.to), 1);
    progress.SetProgress(0.0);

    WCHAR folder[kLNameSize];
    LGetFolderPart(folder, request.to);
    if (checkFolder && folder[0] != 0 && !LFile::IsFolder(folder))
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
    if (result == LResult::kDone && !inPlace && !LFile::MoveFile(partial, request.to, kOpenBudget))
        result = LResult::kFailed;
    if (result != LResult::kDone) {
        LFile::DeleteFile(made);
        return result;
    }
    progress.SetProgress(1.0);
    return result;
}

// A folder's entries other than "." and "..", as one walk found them, so
// that a folder's count of shares and its copy come from one listing.
struct FolderEntries {
    static constexpr unsigned char kFolder = 1, kLink = 2;
    LArray<WCHAR> names;          // each name with its terminator, in walk order
    LArray<unsigned int> starts;  // where each entry's name starts in names
    LArray<unsigned char> kinds;  // kFolder and kLink per entry
    uint64_t count = 0;
    uint64_t used = 0;  // characters of names in use
};

// Makes room for `needed` elements of which `used` are kept; the blocks
// double, so a folder of n entries is copied about log n times.
template <typename T>
bool MakeRoom(LArray<T>& array, uint64_t used, uint64_t needed)
{
    if (needed <= array.GetCount())
        return true;
    uint64_t size = array.GetCount() > needed / 2 ? 2 * array.GetCount() : needed;
    size = size < 64 ? 64 : size;
    LArray<T> grown;
    if (!grown.Reallocate(size))
        return false;
    if (used > 0)
        memcpy(grown.GetData(), array.GetConstData(), used * sizeof(T));
    array.Adopt(grown.Detach(), size);
    return true;
}

// False when the listing cannot be held (the caller walks twice instead).
bool ListFolder(const WCHAR* folder, FolderEntries& entries)
{
    for (LFindFiles find(folder); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        const uint64_t length = LStrLenW(find.GetName()) + 1;
        if (!MakeRoom(entries.names, entries.used, entries.used + length) ||
            !MakeRoom(entries.starts, entries.count, entries.count + 1) ||
            !MakeRoom(entries.kinds, entries.count, entries.count + 1))
            return false;
        memcpy(entries.names.At(entries.used), find.GetName(), length * sizeof(WCHAR));
        *entries.starts.At(entries.count) = static_cast<unsigned int>(entries.used);
        *entries.kinds.At(entries.count) = static_cast<unsigned char>((find.IsFolder() ? FolderEntries::kFolder : 0) |
                                                                      (find.IsLink() ? FolderEntries::kLink : 0));
        entries.used += length;
        ++entries.count;
    }
    return true;
}

// Copies entry k of count (its share of the progress) of a folder copy.
LResult CopyEntry(LProgress& progress, const LCopyRequest& request, const WCHAR* name, bool isFolder, bool isLink,
                  uint64_t k, uint64_t count)
{
    // Entries that came since the count share the last share.
    double start = static_cast<double>(k < count ? k : count - 1) / static_cast<double>(count);
    LSubRangeProgress part(&progress, start, 1.0 / static_cast<double>(count));
    WCHAR childFrom[kLNameSize], childTo[kLNameSize];
    if (!LMakeFullPath(childFrom, request.from, name, u"") || !LMakeFullPath(childTo, request.to, name, u""))
        return LResult::kFailed;
    LCopyRequest child{childFrom, childTo};
    if (isFolder) {
        if (isLink)
            return LResult::kDone;  // never followed: it could lead back into the tree
        LFile::CreateFolderChain(childTo);
        return LFile::CopyFolderWithProgress(part, child);
    }
    return CopyOneFile(part, child, false);
}

}  // namespace

LResult LFile::CopyFileWithProgress(LProgress& progress, const LCopyRequest& request)
{
    return CopyOneFile(progress, request, true);
}

LResult LFile::CopyFolderWithProgress(LProgress& progress, const LCopyRequest& request)
{
    // A plain file is no folder to copy, and a copy without its target
    // folder holds nothing: both fail, with nothing made.
    if (!IsFolder(request.from) || IsSameOrInside(request.to, request.from))
        return LResult::kFailed;
    if (!IsFolder(request.to) && !CreateFolderChain(request.to) && !IsFolder(request.to))
        return LResult::kFailed;

    // One walk lists the entries; their count gives each its share.
    FolderEntries entries;
    if (ListFolder(request.from, entries)) {
        const uint64_t count = entries.count > 0 ? entries.count : 1;
        for (uint64_t k = 0; k < entries.count; ++k) {
            const unsigned char kind = *entries.kinds.GetAt(k);
            LResult result = CopyEntry(progress, request, entries.names.GetAt(*entries.starts.GetAt(k)),
                                       (kind & FolderEntries::kFolder) != 0, (kind & FolderEntries::kLink) != 0, k,
                                       count);
            if (result != LResult::kDone)
                return result;
        }
        return LResult::kDone;
    }

    // Without room for the listing: one walk counts, a second copies.
    uint64_t count = 0;
    for (LFindFiles find(request.from); find.IsValid(); find.Next())
        count += find.IsDotEntry() ? 0 : 1;
    if (count == 0)
        count = 1;
    uint64_t k = 0;
    for (LFindFiles find(request.from); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        LResult result = CopyEntry(progress, request, find.GetName(), find.IsFolder(), find.IsLink(), k++, count);
        if (result != LResult::kDone)
            return result;
    }
    return LResult::kDone;
}
