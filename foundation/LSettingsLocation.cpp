#include "foundation/LSettingsLocation.h"

#include "foundation/LPath.h"
#include "foundation/LRegKey.h"
#include "foundation/LRegistry.h"
#include "foundation/LSettingsKeys.h"
#include "foundation/LStrFunctions.h"
#include "winplat/crt.h"

LSettingsLocation::LSettingsLocation(HKEY hive, const WCHAR* section) : root(hive)
{
    LStrCpyNW(name, section ? section : u"", kLRegTextSize);
    if (!LGetSettingsKeyPath(keyPath, section))
        keyPath[0] = 0;
}

LSettingsLocation LSettingsLocation::UserSection(const WCHAR* section)
{
    return LSettingsLocation(HKEY_CURRENT_USER, section);
}

LSettingsLocation LSettingsLocation::SharedSection(const WCHAR* section)
{
    return LSettingsLocation(HKEY_LOCAL_MACHINE, section);
}

LSettingsLocation LSettingsLocation::SharedSubkey(const WCHAR* section, const WCHAR* subkey)
{
    LSettingsLocation location(HKEY_LOCAL_MACHINE, section);
    location.Descend(subkey);
    return location;
}

LSettingsLocation LSettingsLocation::SharedSubkey(const WCHAR* section, const WCHAR* subkey, const WCHAR* leaf)
{
    LSettingsLocation location = SharedSubkey(section, subkey);
    location.Descend(leaf);
    return location;
}

void LSettingsLocation::Descend(const WCHAR* child)
{
    LStrCpyNW(name, child ? child : u"", kLRegTextSize);
    WCHAR path[kLRegTextSize];
    if (keyPath[0] && LJoinKeyPath(path, keyPath, child))
        LStrCpyW(keyPath, path);
    else
        keyPath[0] = 0;
}

void LSettingsLocation::Rename(const WCHAR* newName)
{
    if (!keyPath[0] || !newName || !*newName || crt::wcschr(newName, u'\\') || LStrCmpNoCaseW(newName, name) == 0)
        return;
    // The parent key: registry paths separate their keys by '\' only.
    WCHAR parent[kLRegTextSize];
    LStrCpyW(parent, keyPath);
    WCHAR* last = crt::wcsrchr(parent, u'\\');
    if (!last)
        return;  // every record's key lies below the product key
    *last = 0;
    WCHAR newPath[kLRegTextSize];
    if (!LJoinKeyPath(newPath, parent, newName))
        return;

    LRegKey key;
    DWORD disposition = 0;
    if (key.Create(root, newPath, KEY_SET_VALUE, &disposition) != ERROR_SUCCESS)
        return;
    // A key that was there already is another key to be merged into, or
    // this very key spelt in other letter case (the registry folds more
    // letters than the ASCII comparison above): deleting the old tree after
    // copying it onto itself would lose it.
    if (disposition != REG_CREATED_NEW_KEY)
        return;
    LSTATUS copied = SHCopyKeyW(root, keyPath, key.Get(), 0);
    key.Close();
    if (copied != ERROR_SUCCESS) {
        LRegDeleteEmptyKey(root, newPath);
        return;
    }
    LRegDeleteTree(root, keyPath);
    LStrCpyW(name, newName);
    LStrCpyW(keyPath, newPath);
}

void LCopyUserSectionToShared(const WCHAR* section)
{
    LSettingsLocation user = LSettingsLocation::UserSection(section);
    LSettingsLocation shared = LSettingsLocation::SharedSection(section);
    if (!user.keyPath[0])
        return;
    LRegKey key;
    if (key.Create(HKEY_LOCAL_MACHINE, shared.keyPath, KEY_SET_VALUE) == ERROR_SUCCESS)
        SHCopyKeyW(HKEY_CURRENT_USER, user.keyPath, key.Get(), 0);
}
