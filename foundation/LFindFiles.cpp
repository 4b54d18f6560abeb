// LFindFiles (LFindFiles.h).
#include "foundation/LFindFiles.h"

#include "foundation/LPath.h"
#include "foundation/LStrFunctions.h"

LFindFiles::LFindFiles(const WCHAR* folder, const WCHAR* pattern)
{
    // Any null or empty argument leaves handle invalid, so the walk sees no entries.
    if (!folder || !pattern || folder[0] == 0 || pattern[0] == 0)
        return;
    WCHAR search[kLNameSize];
    if (!LJoinPath(search, folder, pattern))
        return;
    // On success, data already holds the first entry, so the walk handles that entry before
    // calling Next.
    handle = FindFirstFileW(search, &data);
}

LFindFiles::LFindFiles(const WCHAR* folder) : LFindFiles(folder, u"*.*") {}

bool LFindFiles::Next()
{
    if (!IsValid())
        return false;
    // Any failure, whether the end of the folder or an error, closes the search so that IsValid
    // ends the loop.
    if (FindNextFileW(handle, &data))
        return true;
    Close();
    return false;
}

void LFindFiles::Close()
{
    if (IsValid()) {
        FindClose(handle);
        handle = INVALID_HANDLE_VALUE;
    }
}

bool LFindFiles::IsDotEntry() const
{
    const WCHAR* name = data.cFileName;
    // Only "." and ".." match; names such as ".git" or "..x" do not.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool LFindFiles::IsHiddenSystemOrTemporary() const
{
    return (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY)) != 0;
}
