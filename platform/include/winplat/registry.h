#pragma once
// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, kept in one
// database under the platform root and shared by every process that uses
// that root. Key paths and value names are compared without regard to case
// and keep the spelling they were created with. A value is its type and its
// bytes exactly as they were set: nothing is added, removed or converted on
// the way in or out (a REG_SZ written without its terminator reads back
// without one).
//
// Every function returns a Win32 error code (ERROR_SUCCESS on success) and
// leaves the thread's last error alone, as the Windows registry functions do.
// A key handle is valid until RegCloseKey; a handle whose key was deleted
// answers ERROR_KEY_DELETED. Several processes may read and write at once:
// each call is one transaction, so a value is never seen half written and no
// write is lost.
#include "winplat/errors.h"
#include "winplat/security.h"
#include "winplat/types.h"

// The predefined keys, as 64-bit Windows defines them (sign-extended).
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000003))))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000005))))

typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

// Access rights of a key handle.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_WOW64_RES 0x0300
#define KEY_READ ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE)
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE)
#define KEY_EXECUTE (KEY_READ & ~SYNCHRONIZE)
#define KEY_ALL_ACCESS                                                                        \
    ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |            \
      KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &                                \
     ~SYNCHRONIZE)

// Key creation.
#define REG_OPTION_RESERVED 0x00000000
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_OPTION_CREATE_LINK 0x00000002
#define REG_OPTION_BACKUP_RESTORE 0x00000004
#define REG_OPTION_OPEN_LINK 0x00000008
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

// Creates the key and every missing parent, or opens it when it exists.
// `disposition` (may be null) tells which. Creating under HKEY_LOCAL_MACHINE
// in its read-only mode, or asking write rights there, is ERROR_ACCESS_DENIED.
// Volatile keys are kept like the others. KEY_WOW64_* flags are ignored.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR key_class, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
// Opens an existing key (ERROR_FILE_NOT_FOUND when it is missing); a null or
// empty subkey opens the key itself again. The handle grants what `desired`
// asked: a call that needs another right answers ERROR_ACCESS_DENIED.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subkey, DWORD options, REGSAM desired, PHKEY result);
// Closes a handle; closing a predefined key does nothing and succeeds.
LSTATUS RegCloseKey(HKEY key);

// Reads a value (a null or empty name is the key's default value). With a
// null `data` only the type and the byte count are returned. A buffer too
// small for the value gives ERROR_MORE_DATA with the needed count in
// *data_size and the buffer untouched. Needs KEY_QUERY_VALUE.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD data_size);
// Stores `size` bytes under the name with the given type, replacing any
// value of that name (which keeps its place in the enumeration). Needs
// KEY_SET_VALUE.
LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
// Needs KEY_SET_VALUE; ERROR_FILE_NOT_FOUND when there is no such value.
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);

// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise, as on
// Windows) together with its values. An empty subkey deletes the key behind
// the handle itself, which then needs DELETE. Predefined keys cannot be
// deleted. RegDeleteKeyExW ignores the KEY_WOW64_* view flags.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subkey);
LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subkey, REGSAM desired, DWORD reserved);

// Subkeys are enumerated in the order of their upper-case names, as Windows
// keeps them; values in the order they were first set. An index past the
// end gives ERROR_NO_MORE_ITEMS; a name buffer too small gives
// ERROR_MORE_DATA. Counts of characters exclude the terminator on return.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_count, LPDWORD reserved,
                      LPWSTR key_class, LPDWORD class_count, PFILETIME last_write);
LSTATUS RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD name_count);
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_count, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD data_size);
// Counts and longest lengths of a key's subkeys and values (character counts
// without terminator, data in bytes). Every output may be null.
LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR key_class, LPDWORD class_count, LPDWORD reserved,
                         LPDWORD subkeys, LPDWORD max_subkey_length, LPDWORD max_class_length,
                         LPDWORD values, LPDWORD max_value_name_length, LPDWORD max_value_length,
                         LPDWORD security_descriptor_size, PFILETIME last_write);

// Records the security descriptor's DACL (DACL_SECURITY_INFORMATION) for the
// key; nothing is enforced. Needs WRITE_DAC on the handle (WRITE_OWNER for
// the owner).
LSTATUS RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information,
                          PSECURITY_DESCRIPTOR descriptor);

// The shell's registry helpers.
// Deletes the key with all its subkeys and values (ERROR_FILE_NOT_FOUND when
// it is missing). A predefined key is never deleted.
DWORD SHDeleteKeyW(HKEY key, LPCWSTR subkey);
// Deletes the key only when it has neither subkeys nor values, else
// ERROR_KEY_HAS_CHILDREN.
DWORD SHDeleteEmptyKeyW(HKEY key, LPCWSTR subkey);
// Copies every value and subkey (recursively) of key\subkey into
// `destination`, adding to and replacing what is there. The destination
// handle needs KEY_SET_VALUE. The copy is one transaction: it lands whole or
// not at all.
LSTATUS SHCopyKeyW(HKEY source, LPCWSTR subkey, HKEY destination, DWORD reserved);
