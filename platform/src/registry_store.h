#pragma once
// The registry's storage: keys and values in a SQLite database at
// $WINPLAT_ROOT/registry.db, shared by every process of that root.
//
// A key is a row {id, parent, name, folded name}; the folded name (upper
// case, as Windows compares key names) is unique among siblings, the name
// keeps the spelling of its creation. A value is a row {key, name, folded
// name, type, data, order}. Names are stored as their UTF-16 code units, so
// nothing is lost in conversion. The two hives are the keys 1 and 2; key ids
// are never reused, so a handle to a deleted key cannot reach a new one.
//
// Every operation runs inside RunTransaction: one SQLite transaction, retried
// whole while another process holds the database.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winplat/types.h"

struct sqlite3;

namespace winplat {
namespace reg {

typedef int64_t KeyId;
constexpr KeyId kCurrentUserRoot = 1;
constexpr KeyId kLocalMachineRoot = 2;

// Internal status: the database was busy; RunTransaction retries the body.
constexpr DWORD kBusy = 0xFFFFFFFEu;

struct KeyRecord {
    KeyId id = 0;
    std::u16string name;
    ULONGLONG written = 0;  // FILETIME units
};

struct ValueRecord {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct KeyInfoRecord {
    DWORD subkeys = 0;
    DWORD max_subkey_length = 0;  // characters
    DWORD values = 0;
    DWORD max_value_name_length = 0;  // characters
    DWORD max_value_length = 0;  // bytes
    DWORD dacl_size = 0;
    ULONGLONG written = 0;
};

// The folded form of a name: every character upper-cased (ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic), as the registry compares names.
std::u16string FoldName(const std::u16string& name);

// Splits a key path at '\' into its components. A trailing '\' is allowed;
// a leading one or an empty component gives ERROR_BAD_PATHNAME. An empty or
// null path has no components.
DWORD SplitKeyPath(const WCHAR* path, std::vector<std::u16string>* parts);

// Copies a name with its terminator into a caller's buffer of *count
// characters; ERROR_MORE_DATA (and *count unchanged) when it does not fit.
// On success *count is the length without the terminator.
DWORD CopyNameOut(const std::u16string& name, WCHAR* buffer, DWORD* count);

// The database as one transaction sees it. Every method returns
// ERROR_SUCCESS, a Win32 error, or kBusy (which the body must pass on).
class Store
{
public:
    explicit Store(sqlite3* db) : db_(db) {}

    // ERROR_FILE_NOT_FOUND when the parent has no such child.
    DWORD FindChild(KeyId parent, const std::u16string& name, KeyId* child);
    DWORD CreateChild(KeyId parent, const std::u16string& name, KeyId* child);
    DWORD KeyExists(KeyId key, bool* exists);
    // Children in the order of their folded names.
    DWORD ListChildren(KeyId parent, std::vector<KeyRecord>* children);
    // ERROR_NO_MORE_ITEMS past the last child.
    DWORD ChildAt(KeyId parent, DWORD index, KeyRecord* child);
    DWORD CountChildren(KeyId key, DWORD* subkeys, DWORD* values);
    DWORD GetKeyInfo(KeyId key, KeyInfoRecord* info);

    // ERROR_FILE_NOT_FOUND when the key has no such value.
    DWORD GetValue(KeyId key, const std::u16string& name, ValueRecord* value);
    // Values in the order they were first set.
    DWORD ListValues(KeyId key, std::vector<ValueRecord>* values);
    DWORD ValueAt(KeyId key, DWORD index, ValueRecord* value);
    DWORD SetValue(KeyId key, const std::u16string& name, DWORD type, const BYTE* data, size_t size);
    DWORD DeleteValue(KeyId key, const std::u16string& name);

    // Removes the key and its values; the caller has checked for children.
    DWORD DeleteKey(KeyId key);
    // Removes the key with every key below it and all their values.
    DWORD DeleteTree(KeyId key);

    DWORD SetDacl(KeyId key, const BYTE* acl, size_t size);
    // `present` false when no DACL was applied.
    DWORD GetDacl(KeyId key, std::vector<BYTE>* acl, bool* present);

private:
    DWORD Touch(KeyId key);
    sqlite3* db_;
};

// Runs `body` in one transaction (BEGIN IMMEDIATE when it writes), commits
// when it answers ERROR_SUCCESS and rolls back otherwise. While the database
// is busy the whole body is run again. Calls are serialised within the
// process.
DWORD RunTransaction(bool write, const std::function<DWORD(Store&)>& body);

}  // namespace reg
}  // namespace winplat
