// Deleting values and keys.
#include "foundation/LCheckedAlloc.h"
#include "foundation/LLibrary.h"
#include "foundation/LRegKey.h"
#include "foundation/LRegistry.h"

namespace {

typedef LSTATUS (*RegDeleteKeyExFunction)(HKEY, LPCWSTR, REGSAM, DWORD);

bool IsEmptyPath(const WCHAR* keyPath) { return !keyPath || !*keyPath; }

// Room for the longest subkey name the walk takes.
constexpr DWORD kSubkeyNameSize = 2048;

// Deletes root\keyPath after its subkeys, each with its own subkeys first.
// The walk stops at the first subkey that cannot be deleted; the key itself
// then stays too.
bool DeleteTree64(RegDeleteKeyExFunction deleteKey, HKEY root, const WCHAR* keyPath)
{
    if (IsEmptyPath(keyPath))
        return false;
    {
        LRegKey key;
        if (key.Open(root, keyPath, KEY_ALL_ACCESS | KEY_WOW64_64KEY) != ERROR_SUCCESS)
            return false;
        // On the heap: a deep tree would otherwise take 4 KB of stack a level.
        WCHAR* name = LNewArray<WCHAR>(kSubkeyNameSize);
        if (name) {
            while (RegEnumKeyW(key.Get(), 0, name, kSubkeyNameSize) == ERROR_SUCCESS &&
                   DeleteTree64(deleteKey, key.Get(), name)) {
            }
            delete[] name;
        }
    }
    return deleteKey(root, keyPath, KEY_WOW64_64KEY, 0) == ERROR_SUCCESS;
}

}  // namespace

void LRegDeleteValue(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra)
{
    LRegKey key;
    if (key.Open(root, keyPath, KEY_SET_VALUE | extra) != ERROR_SUCCESS)
        return;
    if (RegDeleteValueW(key.Get(), name) != ERROR_FILE_NOT_FOUND)
        return;
    WCHAR companion[kLRegTextSize];
    if (LRegCompanionName(name, companion))
        RegDeleteValueW(key.Get(), companion);
}

void LRegDeleteTree(HKEY root, const WCHAR* keyPath)
{
    if (!IsEmptyPath(keyPath))
        SHDeleteKeyW(root, keyPath);
}

bool LRegDeleteEmptyKey(HKEY root, const WCHAR* keyPath)
{
    return !IsEmptyPath(keyPath) && SHDeleteEmptyKeyW(root, keyPath) == ERROR_SUCCESS;
}

void LRegDeleteKey64(HKEY root, const WCHAR* keyPath)
{
    if (IsEmptyPath(keyPath))
        return;
    LLibrary advapi("advapi32.dll");
    RegDeleteKeyExFunction deleteKey = nullptr;
    if (!advapi.GetProc("RegDeleteKeyExW", deleteKey))
        return;
    LRegKey key;
    if (key.Open(root, keyPath, KEY_ALL_ACCESS | KEY_WOW64_64KEY) == ERROR_SUCCESS)
        deleteKey(root, keyPath, KEY_WOW64_64KEY, 0);
}

bool LRegDeleteKeyTree64(HKEY root, const WCHAR* keyPath)
{
    if (IsEmptyPath(keyPath))
        return false;
    LLibrary advapi("advapi32.dll");
    RegDeleteKeyExFunction deleteKey = nullptr;
    return advapi.GetProc("RegDeleteKeyExW", deleteKey) && DeleteTree64(deleteKey, root, keyPath);
}
