/*
 * Copies a path into a fixed buffer, and closes the file before deleting it by that path.
 */
#include "foundation/LPathFile.h"

#include "foundation/LPath.h"

bool LPathFile::SetPath(const WCHAR* path)
{
    if (LStrCpyMaxPath(path_, path))
        return true;
    path_[0] = 0;
    return false;
}

bool LPathFile::CloseAndDelete()
{
    file_.Close();
    return LFile::DeleteFile(path_);
}
