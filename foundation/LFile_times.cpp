// LFile: folder sizes, creation times and the purge of old files (LFile.h).
#include "foundation/LFile.h"
#include "foundation/LFileTime.h"
#include "foundation/LFindFiles.h"
#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"

uint64_t LFile::GetFolderSize(const WCHAR* folder, bool recurse)
{
    uint64_t total = 0;
    for (LFindFiles find(folder); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        if (!find.IsFolder()) {
            // The 64-bit size comes in two halves. For example, high 1 and low 5 give
            // 4,294,967,301. Folders add nothing of their own.
            total += static_cast<uint64_t>(find.data.nFileSizeHigh) << 32 | find.data.nFileSizeLow;
            continue;
        }
        // Without recurse, subfolders are skipped. A child path that does not fit kLNameSize is
        // skipped too.
        WCHAR child[kLNameSize];
        // A link is counted where it leads, never by walking into it.
        if (recurse && !find.IsLink() && LJoinPath(child, folder, find.GetName()))
            total += GetFolderSize(child, true);
    }
    return total;
}

// Returns seconds from LFileTimeToDateTime, or 0 when the file cannot be opened or its time cannot
// be read. The share modes let it open a file that others hold for writing.
int64_t LFile::GetCreationTime(const WCHAR* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME created{};
    BOOL ok = GetFileTime(file, &created, nullptr, nullptr);
    CloseHandle(file);
    return ok ? LFileTimeToDateTime(created).GetSeconds() : 0;
}

void LFile::DeleteOldFiles(const WCHAR* folder, const WCHAR* pattern, int32_t days)
{
    // Zero or negative days deletes nothing.
    if (days <= 0)
        return;
    // For example, 30 days puts the cutoff 2,592,000 seconds before now.
    int64_t cutoff = LDateTime::Now().GetSeconds() - static_cast<int64_t>(days) * 86400;
    for (LFindFiles find(folder, pattern); find.IsValid(); find.Next()) {
        if (find.IsDotEntry() || find.IsFolder())
            continue;
        int64_t created = LFileTimeToDateTime(find.data.ftCreationTime).GetSeconds();
        WCHAR path[kLNameSize];
        // Only files strictly older than the cutoff are deleted. A creation time of 0 is never
        // deleted, and failed deletions are ignored.
        if (created != 0 && created < cutoff && LJoinPath(path, folder, find.GetName()))
            DeleteFile(path);
    }
}
