// LFile: folder trees made, copied and deleted (LFile.h).
#include "foundation/LFile.h"
#include "foundation/LFindFiles.h"
#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"

namespace {

// How a tree delete removes a file and, at the end, the folder.
struct DeleteRule {
    bool retry;
    bool clearAttributes;
    DWORD budget;
};

bool DeleteTree(const WCHAR* path, const DeleteRule& rule)
{
    if (!path || path[0] == 0)
        return false;
    for (LFindFiles find(path); find.IsValid(); find.Next()) {
        if (find.IsDotEntry())
            continue;
        WCHAR child[kLNameSize];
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
    return rule.retry ? LFile::RemoveFolderWithRetry(path, rule.budget) : RemoveDirectoryW(path) != FALSE;
}

}  // namespace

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

void LFile::CopyFolderTree(const WCHAR* from, const WCHAR* to)
{
    if (!IsFolder(from))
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
            CreateFolder(childTo);
            CopyFolderTree(childFrom, childTo);
        } else {
            CopyFile(childFrom, childTo);
        }
    }
}

bool LFile::DeleteFolderTree(const WCHAR* path) { return DeleteTree(path, {false, false, 0}); }

bool LFile::DeleteFolderTreeWithRetry(const WCHAR* path, DWORD budget) { return DeleteTree(path, {true, false, budget}); }

bool LFile::ForceDeleteFolderTree(const WCHAR* path) { return DeleteTree(path, {false, true, 0}); }

bool LFile::DeleteFolderFiles(const WCHAR* path)
{
    if (!path || path[0] == 0)
        return false;
    for (LFindFiles find(path); find.IsValid(); find.Next()) {
        WCHAR child[kLNameSize];
        if (!find.IsFolder() && LJoinPath(child, path, find.GetName()))
            DeleteFile(child);
    }
    return RemoveDirectoryW(path) != FALSE;
}
