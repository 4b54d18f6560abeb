#pragma once
// LFindFiles: the entries of one folder, one at a time, over
// FindFirstFileW/FindNextFileW. A search that cannot start reads as an empty
// folder. The walk: construct; while IsValid: handle the entry, Next.
#include "winplat/file.h"
#include "winplat/types.h"

class LFindFiles
{
public:
    // Invalid when folder or pattern is empty or their join does not fit.
    LFindFiles(const WCHAR* folder, const WCHAR* pattern);
    // Every entry ("*.*").
    explicit LFindFiles(const WCHAR* folder);
    ~LFindFiles() { Close(); }
    LFindFiles(const LFindFiles&) = delete;
    LFindFiles& operator=(const LFindFiles&) = delete;

    bool IsValid() const { return handle != INVALID_HANDLE_VALUE; }
    // The next entry; at the end the search is closed and false returned.
    bool Next();
    void Close();

    const WCHAR* GetName() const { return data.cFileName; }
    bool IsFolder() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A symbolic link or other reparse point (to a folder or a file).
    bool IsLink() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    DWORD GetSizeLow() const { return data.nFileSizeLow; }
    bool IsDotEntry() const;
    bool IsHiddenSystemOrTemporary() const;

    HANDLE handle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
};
