#pragma once
// LPathFile: a file kept together with its path, such as a marker file
// that is deleted when its holder lets it go.
#include "foundation/LFile.h"
#include "winplat/types.h"

class LPathFile
{
public:
    LPathFile() { path_[0] = 0; }

    // Takes a copy of path (at most 259 characters); false when it was
    // longer, and the path is then "".
    bool SetPath(const WCHAR* path);
    const WCHAR* GetPath() const { return path_; }
    LFile& GetFile() { return file_; }

    // Closes the file, then deletes it by its path; the delete's result.
    bool CloseAndDelete();

private:
    WCHAR path_[MAX_PATH];
    LFile file_;
};
