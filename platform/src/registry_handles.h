#pragma once
// Registry key handles and the rights they carry.
#include "registry_store.h"
#include "winplat/registry.h"

namespace winplat {
namespace reg {

struct KeyHandle {
    KeyId key = 0;
    KeyId hive = 0;  // kCurrentUserRoot or kLocalMachineRoot
    ACCESS_MASK granted = 0;
    bool predefined = false;
};

// The key behind a handle: a predefined hive or a handle RegOpenKeyExW or
// RegCreateKeyExW returned. ERROR_INVALID_HANDLE for anything else.
DWORD ResolveKey(HKEY key, KeyHandle* handle);
// ResolveKey, then SplitKeyPath of the subkey.
DWORD ResolveKeyPath(HKEY key, const WCHAR* subkey, KeyHandle* handle, std::vector<std::u16string>* parts);
HKEY InsertKeyHandle(const KeyHandle& handle);
bool RemoveKeyHandle(HKEY key);

// Whether the machine hive is in its read-only, standard-user mode.
bool MachineHiveReadOnly();
// Whether keys of the hive may be created, written and deleted.
bool HiveWritable(KeyId hive);

// The rights a handle of the hive gets for `desired`: generic rights mapped
// to key rights, the WOW64 view flags dropped, MAXIMUM_ALLOWED the most the
// hive allows. ERROR_ACCESS_DENIED when write rights are asked of a hive
// that is not writable.
DWORD GrantAccess(KeyId hive, REGSAM desired, ACCESS_MASK* granted);

inline bool HasAccess(const KeyHandle& handle, ACCESS_MASK needed)
{
    return (handle.granted & needed) == needed;
}

// ERROR_KEY_DELETED when the key behind a handle is gone.
DWORD CheckKeyExists(Store& store, KeyId key);

// Walks `path` down from `start`: ERROR_FILE_NOT_FOUND when a key is
// missing, ERROR_KEY_DELETED when `start` itself is gone.
DWORD WalkKeyPath(Store& store, KeyId start, const std::vector<std::u16string>& parts, KeyId* found);

}  // namespace reg
}  // namespace winplat
