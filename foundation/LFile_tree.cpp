// LFile: folder trees made, copied and deleted (LFile.h).
#include "foundation/LFile.h"
#include "foundation/LFindFiles.h"
#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"
#include "winplat/crt.h"

namespace {

// How a tree delete removes a file and, at the end, the folder.
struct DeleteRule {
    // When set, the *WithRetry calls are used with budget instead of the plain ones.
    bool retry;
    // When set, a file's attributes are cleared before it is deleted; folders are not touched.
    bool clearAttributes;
    // Handed unchanged to the retry calls, and unused when retry is false.
    DWORD budget;
};

// Works depth first, so everything below path goes before path itself. Child results are ignored;
// only the removal of path decides the result.
bool DeleteTree(const WCHAR* path, const DeleteRule& rule)
{
    if (!path || path[0] == 0)
        return false;
    for (LFindFiles find(path); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        WCHAR child[kLNameSize];
        // An entry whose path does not fit is left in place.
        if (!LJoinPath(child, path, find.GetName()))
            continue;
        if (find.IsFolder() && !find.IsLink()) {
            DeleteTree(child, rule);
        } else if (find.IsFolder()) {
            // The link goes, what it leads to stays.
            rule.retry ? LFile::RemoveFolderWithRetry(child, rule.budget) : LFile::RemoveFolder(child);
        } else {
            if (rule.clearAttributes)
                LFile::ClearAttributes(child);
            rule.retry ? LFile::DeleteWithRetry(child, rule.budget) : LFile::DeleteFile(child);
        }
    }
    // Without retry this calls RemoveDirectoryW, which removes only an empty folder.
    return rule.retry ? LFile::RemoveFolderWithRetry(path, rule.budget) : RemoveDirectoryW(path) != FALSE;
}

}  // namespace

// Creates the missing parents first by recursion, then path itself. For example, "C:\a\b\c" with
// only C:\a present makes C:\a\b, then C:\a\b\c. An existing path answers false, because
// CreateDirectoryW fails on it.
bool LFile::CreateFolderChain(const WCHAR* path)
{
    if (!path || path[0] == 0)
        return false;
    WCHAR folder[kLNameSize];
    LGetFolderPart(folder, path);
    if (folder[0] != 0 && !Exists(folder) && !CreateFolderChain(folder))
        return false;
    return CreateDirectoryW(path, nullptr) != FALSE;
}

bool LFile::IsSameOrInside(const WCHAR* path, const WCHAR* folder)
{
    WCHAR fullPath[kLNameSize], fullFolder[kLNameSize];
    // GetFullPathNameW returns 0 on failure and the needed size when the buffer is short. After
    // subtracting 1 in unsigned arithmetic, 0 wraps to a huge value, so one test catches both
    // cases.
    if (GetFullPathNameW(path, kLNameSize, fullPath, nullptr) - 1 >= kLNameSize - 1 ||
        GetFullPathNameW(folder, kLNameSize, fullFolder, nullptr) - 1 >= kLNameSize - 1)
        return true;  // cannot tell: treat as inside, so nothing copies into itself
    uint64_t length = LStrLenW(fullFolder);
    // Trailing separators are dropped, so "C:\Data\" compares as "C:\Data".
    while (length > 0 && (fullFolder[length - 1] == '\\' || fullFolder[length - 1] == '/'))
        --length;
    if (LStrLenW(fullPath) < length || crt::_wcsnicmp(fullPath, fullFolder, length) != 0)
        return false;
    WCHAR next = fullPath[length];
    // The next character must end the path or be a separator. Against "C:\Data", both "C:\Data\x"
    // and "c:\data" count as inside, but "C:\Data2" does not.
    return next == 0 || next == '\\' || next == '/';
}

void LFile::CopyFolderTree(const WCHAR* from, const WCHAR* to)
{
    // Copying into itself or into one of its own subfolders would find its own copies and never
    // end.
    if (!IsFolder(from) || IsSameOrInside(to, from))
        return;
    if (!IsFolder(to) && !CreateFolderChain(to))
        return;
    for (LFindFiles find(from); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        WCHAR childFrom[kLNameSize], childTo[kLNameSize];
        if (!LJoinPath(childFrom, from, find.GetName()) || !LJoinPath(childTo, to, find.GetName()))
            continue;
        if (find.IsFolder()) {
            // A link to a folder could lead back into the tree.
            if (find.IsLink())
                continue;
            // Its result is ignored; the nested call makes the folder if it is still missing.
            CreateFolder(childTo);
            CopyFolderTree(childFrom, childTo);
        } else {
            // CopyFileW with FALSE overwrites an existing target, and failures are ignored.
            CopyFile(childFrom, childTo);
        }
    }
}

// Uses plain deletes and leaves attributes as they are.
bool LFile::DeleteFolderTree(const WCHAR* path) { return DeleteTree(path, {false, false, 0}); }

bool LFile::DeleteFolderTreeWithRetry(const WCHAR* path, DWORD budget) { return DeleteTree(path, {true, false, budget}); }

bool LFile::ForceDeleteFolderTree(const WCHAR* path) { return DeleteTree(path, {false, true, 0}); }

bool LFile::DeleteFolderFiles(const WCHAR* path)
{
    if (!path || path[0] == 0)
        return false;
    for (LFindFiles find(path); find.IsValid(); find.Next()) {
        WCHAR child[kLNameSize];
        // Only the files of this one folder are deleted. If any subfolder exists, the removal
        // below fails and false is returned.
        if (!find.IsFolder() && LJoinPath(child, path, find.GetName()))
            DeleteFile(child);
    }
    return RemoveDirectoryW(path) != FALSE;
}
