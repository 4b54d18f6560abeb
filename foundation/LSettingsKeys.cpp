/*
 * Joins a parent key path and a name with '\' through the bounded formatter; the three named
 * builders differ only in the parent they pass.
 */
#include "foundation/LSettingsKeys.h"

#include "foundation/LFormatString.h"
#include "foundation/LStrFunctions.h"

bool LJoinKeyPath(WCHAR* path, const WCHAR* parent, const WCHAR* name)
{
    if (!name || !*name) {
        path[0] = 0;
        return false;
    }
    LFormatStringW(path, kLRegTextSize, u"%s\\%s", parent, name);
    // Checks the full length, not what was written. A 35-character parent with a 224-character
    // name gives 35+1+224 = 260, which is not below 260, so the result is false because the path
    // was cut to 259.
    return LStrLenW(parent) + 1 + LStrLenW(name) < static_cast<uint64_t>(kLRegTextSize);
}

bool LGetSettingsKeyPath(WCHAR* path, const WCHAR* section)
{
    return LJoinKeyPath(path, kLProductKey, section);
}

bool LGetWindowsKeyPath(WCHAR* path, const WCHAR* subpath)
{
    return LJoinKeyPath(path, u"Software\\Microsoft", subpath);
}

bool LGetComponentKeyPath(WCHAR* path, const WCHAR* component)
{
    return LJoinKeyPath(path, u"Software\\Wendrak Software\\Components", component);
}
