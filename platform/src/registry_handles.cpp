// The registry handle table, the rights of handles and the read-only mode
// of the machine hive.
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "registry_handles.h"
#include "test_state.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace winplat {
namespace reg {
namespace {

struct HandleTable {
    std::mutex lock;
    // Maps each handle value to a copy of its KeyHandle. Values are never reused, since next only
    // grows by 4.
    std::unordered_map<ULONG_PTR, KeyHandle> handles;
    // Multiples of 4 from a range of their own, so that a key handle is never
    // mistaken for a predefined key.
    ULONG_PTR next = 0x10000;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable;  // outlives static destructors
    return *table;
}

// -1: the environment decides; 0 or 1: a test decided.
std::atomic<int> g_read_only_override{-1};

// The rights GrantAccess refuses on a hive that is not writable when they are asked for without
// MAXIMUM_ALLOWED.
constexpr ACCESS_MASK kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

}  // namespace

DWORD ResolveKey(HKEY key, KeyHandle* handle)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(key);
    // The predefined keys, sign-extended or not.
    if ((value >> 32) == 0xFFFFFFFFu || (value >> 32) == 0) {
        // For example, HKEY_LOCAL_MACHINE as 0xFFFFFFFF80000002 or as 0x80000002 both give low
        // 0x80000002.
        DWORD low = static_cast<DWORD>(value);
        if (low == 0x80000001u || low == 0x80000002u) {
            handle->key = handle->hive = low == 0x80000001u ? kCurrentUserRoot : kLocalMachineRoot;
            handle->predefined = true;
            // A predefined handle's rights follow the hive's mode at each resolve, so switching
            // the machine hive to read-only affects it at once.
            handle->granted = HiveWritable(handle->hive) ? KEY_ALL_ACCESS : KEY_READ;
            return ERROR_SUCCESS;
        }
        if (low >= 0x80000000u && low <= 0x80000006u)
            return ERROR_INVALID_HANDLE;  // hives the platform does not keep
    }
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.handles.find(value);
    if (it == table.handles.end())
        return ERROR_INVALID_HANDLE;
    *handle = it->second;
    return ERROR_SUCCESS;
}

DWORD ResolveKeyPath(HKEY key, const WCHAR* subkey, KeyHandle* handle, std::vector<std::u16string>* parts)
{
    DWORD status = ResolveKey(key, handle);
    return status != ERROR_SUCCESS ? status : SplitKeyPath(subkey, parts);
}

HKEY InsertKeyHandle(const KeyHandle& handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    ULONG_PTR value = table.next;
    table.next += 4;
    table.handles.emplace(value, handle);
    return reinterpret_cast<HKEY>(value);
}

bool RemoveKeyHandle(HKEY key)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // False for an unknown or already closed handle; predefined keys are never in the table.
    return table.handles.erase(reinterpret_cast<ULONG_PTR>(key)) != 0;
}

bool MachineHiveReadOnly()
{
    // A test's choice overrides the environment until ResetMachineHiveMode stores -1 again.
    int forced = g_read_only_override.load();
    if (forced >= 0)
        return forced != 0;
    // Read on every call, so changing the variable applies to later calls. Unset, empty or "0"
    // leave the hive writable, and any other value, such as "1", makes it read-only.
    const char* env = getenv("WINPLAT_HKLM_READONLY");
    return env && *env && strcmp(env, "0") != 0;
}

bool HiveWritable(KeyId hive) { return hive != kLocalMachineRoot || !MachineHiveReadOnly(); }

DWORD GrantAccess(KeyId hive, REGSAM desired, ACCESS_MASK* granted)
{
    // For example, on a read-only machine hive, GENERIC_READ becomes KEY_READ and is granted, and
    // KEY_SET_VALUE fails with ERROR_ACCESS_DENIED. MAXIMUM_ALLOWED there adds KEY_READ.
    ACCESS_MASK mask = desired & ~static_cast<ACCESS_MASK>(KEY_WOW64_RES);
    ACCESS_MASK maximum = HiveWritable(hive) ? KEY_ALL_ACCESS : KEY_READ;
    if (mask & GENERIC_READ)
        mask |= KEY_READ;
    if (mask & GENERIC_WRITE)
        mask |= KEY_WRITE;
    if (mask & GENERIC_EXECUTE)
        mask |= KEY_EXECUTE;
    if (mask & GENERIC_ALL)
        mask |= KEY_ALL_ACCESS;
    bool maximum_allowed = (mask & MAXIMUM_ALLOWED) != 0;
    // Generic bits are cleared after mapping, so granted holds only specific rights that HasAccess
    // can test.
    mask &= ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
    if (maximum_allowed)
        mask |= maximum;
    else if (!HiveWritable(hive) && (mask & kWriteRights))
        return ERROR_ACCESS_DENIED;
    *granted = mask;
    return ERROR_SUCCESS;
}

DWORD CheckKeyExists(Store& store, KeyId key)
{
    bool exists = false;
    DWORD status = store.KeyExists(key, &exists);
    if (status != ERROR_SUCCESS)
        return status;
    // A store error passes through unchanged; only a key found missing becomes ERROR_KEY_DELETED.
    return exists ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

DWORD WalkKeyPath(Store& store, KeyId start, const std::vector<std::u16string>& parts, KeyId* found)
{
    DWORD status = CheckKeyExists(store, start);
    if (status != ERROR_SUCCESS)
        return status;
    // An empty path yields start itself, and the first FindChild error ends the walk.
    KeyId key = start;
    for (const std::u16string& part : parts) {
        status = store.FindChild(key, part, &key);
        if (status != ERROR_SUCCESS)
            return status;
    }
    *found = key;
    return ERROR_SUCCESS;
}

}  // namespace reg

namespace test {

size_t CountOpenRegistryKeys()
{
    reg::HandleTable& table = reg::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.handles.size();
}

void SetMachineHiveReadOnly(bool read_only) { reg::g_read_only_override.store(read_only ? 1 : 0); }

}  // namespace test

void test_state::ResetMachineHiveMode() { reg::g_read_only_override.store(-1); }

}  // namespace winplat
