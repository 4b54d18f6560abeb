// Registry keys: creating, opening, closing, deleting and enumerating.
#include <mutex>

#include "registry_handles.h"
#include "winplat/errors.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

using winplat::reg::KeyHandle;
using winplat::reg::KeyId;
using winplat::reg::KeyInfoRecord;
using winplat::reg::KeyRecord;
using winplat::reg::Store;

namespace {

// Splits the 64-bit count into the two FILETIME halves; a null pointer means the caller does not
// want it.
void SetFileTime(PFILETIME time, ULONGLONG value)
{
    if (time) {
        time->dwLowDateTime = static_cast<DWORD>(value);
        time->dwHighDateTime = static_cast<DWORD>(value >> 32);
    }
}

// An empty class, as every key of the platform has.
void SetEmptyClass(LPWSTR key_class, LPDWORD class_count)
{
    // The terminator is written only when the buffer has room for it, and the count then reports 0
    // characters.
    if (key_class && class_count && *class_count > 0)
        key_class[0] = 0;
    if (class_count)
        *class_count = 0;
}

// The start of an open or a create: the result cleared, the parent resolved,
// the path split, and the new handle's record begun from the parent's.
LSTATUS BeginOpen(HKEY key, LPCWSTR subkey, PHKEY result, KeyHandle* parent, KeyHandle* opened,
                  std::vector<std::u16string>* parts)
{
    // result is cleared before anything else can fail, so every later failure leaves it null.
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    LSTATUS status = winplat::reg::ResolveKeyPath(key, subkey, parent, parts);
    *opened = *parent;
    opened->predefined = false;
    return status;
}

// One injected failure for key creation, set by FailRegistryKeyCreation and matched by
// CreationFailure.
struct FailedCreation {
    std::mutex lock;
    HKEY root = nullptr;
    std::u16string subkey;
    DWORD error = 0;
};

FailedCreation& TheFailedCreation()
{
    static FailedCreation* failed = new FailedCreation;  // outlives static destructors
    return *failed;
}

// Folds only the ASCII letters a to z.
WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? WCHAR(c - 32) : c; }

DWORD CreationFailure(HKEY key, LPCWSTR subkey)
{
    FailedCreation& failed = TheFailedCreation();
    std::lock_guard<std::mutex> guard(failed.lock);
    // An error of 0 means no failure is set, and the root must be the very same handle value.
    if (failed.error == 0 || key != failed.root)
        return 0;
    size_t i = 0;
    // Compares the whole subkey without regard to ASCII case. With Software\App set, SOFTWARE\app
    // fails, but neither Software\App\Sub nor Software does.
    for (; i < failed.subkey.size() && subkey[i]; ++i)
        if (Upper(failed.subkey[i]) != Upper(subkey[i]))
            return 0;
    return i == failed.subkey.size() && !subkey[i] ? failed.error : 0;
}

}  // namespace

namespace winplat {
namespace test {

void FailRegistryKeyCreation(HKEY root, const WCHAR* subkey, DWORD error)
{
    FailedCreation& failed = TheFailedCreation();
    std::lock_guard<std::mutex> guard(failed.lock);
    failed.root = root;
    // A null subkey is stored as empty, which then matches only an empty subkey.
    failed.subkey = subkey ? subkey : u"";
    failed.error = error;
}

}  // namespace test
}  // namespace winplat

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR key_class, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition)
{
    if (!subkey)
        return ERROR_INVALID_PARAMETER;
    // Checked before the root is resolved, so the injected error wins over every other failure. A
    // match does not clear it, so each matching call fails.
    if (DWORD failure = CreationFailure(key, subkey)) {
        if (result)
            *result = nullptr;
        return failure;
    }
    KeyHandle parent, opened;
    std::vector<std::u16string> parts;
    LSTATUS status = BeginOpen(key, subkey, result, &parent, &opened, &parts);
    if (status != ERROR_SUCCESS)
        return status;
    // Rights are granted before the store is touched, so asking write rights of a read-only hive
    // fails even when the key exists.
    status = winplat::reg::GrantAccess(parent.hive, desired, &opened.granted);
    if (status != ERROR_SUCCESS)
        return status;
    bool writable = winplat::reg::HiveWritable(parent.hive);
    bool created = false;
    // created is reset at the start of each run of the body. Parts are walked in order and each
    // missing one is created. On a read-only hive a missing part fails with ERROR_ACCESS_DENIED
    // instead, so keys there can only be opened.
    status = winplat::reg::RunTransaction(writable, [&](Store& store) -> DWORD {
        created = false;
        KeyId current = parent.key;
        DWORD s = winplat::reg::CheckKeyExists(store, current);
        for (size_t i = 0; s == ERROR_SUCCESS && i < parts.size(); ++i) {
            KeyId child = 0;
            s = store.FindChild(current, parts[i], &child);
            if (s == ERROR_FILE_NOT_FOUND) {
                if (!writable)
                    return ERROR_ACCESS_DENIED;
                s = store.CreateChild(current, parts[i], &child);
                created = true;
            }
            current = child;
        }
        opened.key = current;
        return s;
    });
    if (status != ERROR_SUCCESS)
        return status;
    *result = winplat::reg::InsertKeyHandle(opened);
    // For example, with A present and A\B missing, creating A\B reports REG_CREATED_NEW_KEY, and
    // repeating the call reports REG_OPENED_EXISTING_KEY.
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD options, REGSAM desired, PHKEY result)
{
    KeyHandle parent, opened;
    std::vector<std::u16string> parts;
    LSTATUS status = BeginOpen(key, subkey, result, &parent, &opened, &parts);
    if (status != ERROR_SUCCESS)
        return status;
    // Opening never writes, so the transaction is read-only. The path is walked before rights are
    // granted, so a missing key reports ERROR_FILE_NOT_FOUND ahead of ERROR_ACCESS_DENIED.
    status = winplat::reg::RunTransaction(false, [&](Store& store) {
        return winplat::reg::WalkKeyPath(store, parent.key, parts, &opened.key);
    });
    if (status != ERROR_SUCCESS)
        return status;
    status = winplat::reg::GrantAccess(parent.hive, desired, &opened.granted);
    if (status != ERROR_SUCCESS)
        return status;
    *result = winplat::reg::InsertKeyHandle(opened);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    KeyHandle handle;
    LSTATUS status = winplat::reg::ResolveKey(key, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    // Closing a predefined key succeeds and changes nothing. Closing a table handle twice fails
    // the second time with ERROR_INVALID_HANDLE.
    if (!handle.predefined)
        winplat::reg::RemoveKeyHandle(key);
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subkey, REGSAM desired, DWORD reserved)
{
    if (!subkey)
        return ERROR_INVALID_PARAMETER;
    KeyHandle handle;
    std::vector<std::u16string> parts;
    LSTATUS status = winplat::reg::ResolveKeyPath(key, subkey, &handle, &parts);
    if (status != ERROR_SUCCESS)
        return status;
    // With no path, the handle's own key is the target, which needs the handle's DELETE right and
    // is refused for a hive root. Deleting by a subkey path checks no right of the handle.
    if (parts.empty() && (handle.predefined || !HasAccess(handle, DELETE)))
        return ERROR_ACCESS_DENIED;
    bool writable = winplat::reg::HiveWritable(handle.hive);
    return winplat::reg::RunTransaction(writable, [&](Store& store) {
        KeyId target = 0;
        // The walk comes before the writable check, so a missing key reports its own error even on
        // a read-only hive.
        DWORD s = winplat::reg::WalkKeyPath(store, handle.key, parts, &target);
        if (s != ERROR_SUCCESS)
            return s;
        if (!writable)
            return static_cast<DWORD>(ERROR_ACCESS_DENIED);
        DWORD subkeys = 0, values = 0;
        s = store.CountChildren(target, &subkeys, &values);
        if (s != ERROR_SUCCESS)
            return s;
        // Only subkeys block a delete; a key's values go with it.
        if (subkeys > 0)
            return static_cast<DWORD>(ERROR_ACCESS_DENIED);
        return store.DeleteKey(target);
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subkey) { return RegDeleteKeyExW(key, subkey, 0, 0); }

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_count, LPDWORD reserved,
                      LPWSTR key_class, LPDWORD class_count, PFILETIME last_write)
{
    if (!name || !name_count || (key_class && !class_count))
        return ERROR_INVALID_PARAMETER;
    KeyHandle handle;
    LSTATUS status = winplat::reg::ResolveKey(key, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    if (!HasAccess(handle, KEY_ENUMERATE_SUB_KEYS))
        return ERROR_ACCESS_DENIED;
    KeyRecord child;
    status = winplat::reg::RunTransaction(false, [&](Store& store) {
        // The key is checked first, so a key deleted behind this handle reports ERROR_KEY_DELETED.
        DWORD s = winplat::reg::CheckKeyExists(store, handle.key);
        return s != ERROR_SUCCESS ? s : store.ChildAt(handle.key, index, &child);
    });
    if (status != ERROR_SUCCESS)
        return status;
    status = winplat::reg::CopyNameOut(child.name, name, name_count);
    if (status != ERROR_SUCCESS)
        return status;
    SetEmptyClass(key_class, class_count);
    SetFileTime(last_write, child.written);
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD name_count)
{
    // name_count is taken by value, so the length written back through its address stays in this
    // frame.
    return RegEnumKeyExW(key, index, name, &name_count, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_count, LPDWORD reserved,
                         LPDWORD subkeys, LPDWORD max_subkey_length, LPDWORD max_class_length,
                         LPDWORD values, LPDWORD max_value_name_length, LPDWORD max_value_length,
                         LPDWORD security_descriptor_size, PFILETIME last_write)
{
    if (key_class && !class_count)
        return ERROR_INVALID_PARAMETER;
    KeyHandle handle;
    LSTATUS status = winplat::reg::ResolveKey(key, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    // Only KEY_QUERY_VALUE is needed, for the subkey counts as well as the value counts.
    if (!HasAccess(handle, KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    KeyInfoRecord info;
    status = winplat::reg::RunTransaction(false, [&](Store& store) { return store.GetKeyInfo(handle.key, &info); });
    if (status != ERROR_SUCCESS)
        return status;
    SetEmptyClass(key_class, class_count);
    if (subkeys)
        *subkeys = info.subkeys;
    if (max_subkey_length)
        *max_subkey_length = info.max_subkey_length;
    // Every key has an empty class, so the longest class is 0.
    if (max_class_length)
        *max_class_length = 0;
    if (values)
        *values = info.values;
    if (max_value_name_length)
        *max_value_name_length = info.max_value_name_length;
    if (max_value_length)
        *max_value_length = info.max_value_length;
    // The header counts as 20 bytes, so a DACL of 28 bytes gives 48.
    if (security_descriptor_size)  // a self-relative descriptor: header and DACL
        *security_descriptor_size = static_cast<DWORD>(sizeof(DWORD) * 5) + info.dacl_size;
    SetFileTime(last_write, info.written);
    return ERROR_SUCCESS;
}
