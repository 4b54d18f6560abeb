// Registry values: reading, writing, deleting and enumerating. Data goes in
// and out as the exact bytes given; nothing is terminated or converted.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "registry_handles.h"
#include "winplat/errors.h"
#include "winplat/registry.h"
#include "winplat/registry_status.h"
#include "winplat/testing.h"

using winplat::reg::KeyHandle;
using winplat::reg::KeyId;
using winplat::reg::Store;
using winplat::reg::ValueRecord;

namespace {

// The failure a test asked RegSetValueExW to give (0: none).
std::atomic<DWORD> g_failed_write_error{0};
// The failure a test asked the next data read to give (0: none), and the
// byte it leaves in the caller's buffer.
std::atomic<DWORD> g_failed_read_error{0};
std::atomic<BYTE> g_failed_read_fill{0};

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// What this process last wrote to each value (key, folded name), for
// QueryValueThisProcessWrote.
struct WrittenValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};
std::mutex g_written_lock;
std::map<std::pair<KeyId, std::u16string>, WrittenValue> g_written;

void RememberWrite(KeyId key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size)
{
    WrittenValue value;
    value.type = type;
    if (size)
        value.data.assign(data, data + size);
    std::lock_guard<std::mutex> guard(g_written_lock);
    g_written[std::make_pair(key, winplat::reg::FoldName(NameOf(name)))] = std::move(value);
}

void ForgetWrite(KeyId key, LPCWSTR name)
{
    std::lock_guard<std::mutex> guard(g_written_lock);
    g_written.erase(std::make_pair(key, winplat::reg::FoldName(NameOf(name))));
}

// Resolves the handle and checks that it carries `needed`.
LSTATUS ResolveWithAccess(HKEY key, ACCESS_MASK needed, KeyHandle* handle)
{
    LSTATUS status = winplat::reg::ResolveKey(key, handle);
    if (status != ERROR_SUCCESS)
        return status;
    return winplat::reg::HasAccess(*handle, needed) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Hands a value's type and data to the caller's buffers: with a null buffer
// only the size; with one too small ERROR_MORE_DATA and the needed size.
LSTATUS DeliverData(const ValueRecord& value, LPDWORD type, LPBYTE data, LPDWORD data_size)
{
    if (type)
        *type = value.type;
    DWORD size = static_cast<DWORD>(value.data.size());
    if (data) {
        if (*data_size < size) {
            *data_size = size;
            return ERROR_MORE_DATA;
        }
        if (size)
            std::memcpy(data, value.data.data(), size);
    }
    if (data_size)
        *data_size = size;
    return ERROR_SUCCESS;
}

// Runs `body` on the key behind the handle, which must still exist.
LSTATUS OnExistingKey(const KeyHandle& handle, bool write, const std::function<DWORD(Store&)>& body)
{
    return winplat::reg::RunTransaction(write, [&](Store& store) {
        DWORD status = winplat::reg::CheckKeyExists(store, handle.key);
        return status != ERROR_SUCCESS ? status : body(store);
    });
}

// Finds one value with `find` through a handle that may query values.
LSTATUS FindValue(HKEY key, const std::function<DWORD(Store&, KeyId)>& find)
{
    KeyHandle handle;
    LSTATUS status = ResolveWithAccess(key, KEY_QUERY_VALUE, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    return OnExistingKey(handle, false, [&](Store& store) { return find(store, handle.key); });
}

}  // namespace

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD data_size)
{
    if (reserved || (data && !data_size))
        return ERROR_INVALID_PARAMETER;
    ValueRecord value;
    LSTATUS status = FindValue(key, [&](Store& store, KeyId k) { return store.GetValue(k, NameOf(name), &value); });
    if (status != ERROR_SUCCESS)
        return status;
    if (data) {
        if (DWORD failure = g_failed_read_error.exchange(0)) {
            std::memset(data, g_failed_read_fill.load(), *data_size);
            if (failure == ERROR_MORE_DATA)
                *data_size = static_cast<DWORD>(value.data.size()) + 2;
            return static_cast<LSTATUS>(failure);
        }
    }
    return DeliverData(value, type, data, data_size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_NOACCESS;
    KeyHandle handle;
    LSTATUS status = ResolveWithAccess(key, KEY_SET_VALUE, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    if (DWORD failure = g_failed_write_error.load())
        return static_cast<LSTATUS>(failure);
    status = OnExistingKey(handle, true, [&](Store& store) {
        return store.SetValue(handle.key, NameOf(name), type, data, size);
    });
    if (status == ERROR_SUCCESS)
        RememberWrite(handle.key, name, type, data, size);
    return status;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name)
{
    KeyHandle handle;
    LSTATUS status = ResolveWithAccess(key, KEY_SET_VALUE, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    status = OnExistingKey(handle, true, [&](Store& store) { return store.DeleteValue(handle.key, NameOf(name)); });
    if (status == ERROR_SUCCESS)
        ForgetWrite(handle.key, name);
    return status;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_count, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD data_size)
{
    if (!name || !name_count || reserved || (data && !data_size))
        return ERROR_INVALID_PARAMETER;
    ValueRecord value;
    LSTATUS status = FindValue(key, [&](Store& store, KeyId k) { return store.ValueAt(k, index, &value); });
    if (status != ERROR_SUCCESS)
        return status;
    status = winplat::reg::CopyNameOut(value.name, name, name_count);
    if (status != ERROR_SUCCESS)
        return status;
    return DeliverData(value, type, data, data_size);
}

namespace winplat {

LSTATUS QueryValueThisProcessWrote(HKEY key, LPCWSTR name, DWORD* type, std::vector<BYTE>* data)
{
    KeyHandle handle;
    LSTATUS status = ResolveWithAccess(key, KEY_QUERY_VALUE, &handle);
    if (status != ERROR_SUCCESS)
        return status;
    std::lock_guard<std::mutex> guard(g_written_lock);
    auto found = g_written.find(std::make_pair(handle.key, reg::FoldName(NameOf(name))));
    if (found == g_written.end())
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = found->second.type;
    if (data)
        *data = found->second.data;
    return ERROR_SUCCESS;
}

namespace test {

void FailRegistryValueWrites(DWORD error) { g_failed_write_error.store(error); }

void FailNextRegistryDataRead(DWORD error, BYTE fill)
{
    g_failed_read_fill.store(fill);
    g_failed_read_error.store(error);
}

}  // namespace test
}  // namespace winplat
