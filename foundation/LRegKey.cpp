/*
 * Open and Create first release any handle already held, then keep the new handle only on success.
 * After a failure the holder holds none, and Close has nothing to release.
 */
#include "foundation/LRegKey.h"

LSTATUS LRegKey::Open(HKEY root, const WCHAR* keyPath, REGSAM access)
{
    Close();
    LSTATUS status = RegOpenKeyExW(root, keyPath, 0, access, &key_);
    if (status != ERROR_SUCCESS)
        key_ = nullptr;
    return status;
}

LSTATUS LRegKey::Create(HKEY root, const WCHAR* keyPath, REGSAM access, DWORD* disposition)
{
    Close();
    LSTATUS status =
        RegCreateKeyExW(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key_, disposition);
    if (status != ERROR_SUCCESS)
        key_ = nullptr;
    return status;
}

void LRegKey::Close()
{
    if (key_)
        RegCloseKey(key_);
    key_ = nullptr;
}
