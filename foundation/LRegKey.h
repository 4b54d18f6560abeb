#pragma once
// LRegKey: one registry key handle for the length of a call, opened or
// created by the holder and closed when it goes (or when it opens another).
// Not copyable.
#include "winplat/registry.h"
#include "winplat/types.h"

class LRegKey
{
public:
    LRegKey() = default;
    ~LRegKey() { Close(); }
    LRegKey(const LRegKey&) = delete;
    LRegKey& operator=(const LRegKey&) = delete;

    // RegOpenKeyExW(root, keyPath, access); its status. The holder keeps the
    // handle on success and holds none otherwise.
    LSTATUS Open(HKEY root, const WCHAR* keyPath, REGSAM access);
    // RegCreateKeyExW(root, keyPath, REG_OPTION_NON_VOLATILE, access): the key
    // and any missing parents are created, an existing key is opened.
    // disposition (may be null) receives REG_CREATED_NEW_KEY or
    // REG_OPENED_EXISTING_KEY on success.
    LSTATUS Create(HKEY root, const WCHAR* keyPath, REGSAM access, DWORD* disposition = nullptr);
    // Null while no key is held.
    HKEY Get() const { return key_; }
    void Close();

private:
    HKEY key_ = nullptr;
};
