#pragma once
// The library's registry functions: each addresses a value by a root key (a
// hive such as HKEY_CURRENT_USER), a key path relative to it and a value
// name, opens or creates its key, does one thing and closes the key again.
// Nothing is cached, so any thread may call them and another process's
// writes are seen at once.
//
// No function reports a registry error: reads fall back to the caller's
// default (and answer false), writes and deletions that cannot be done
// leave the registry as it was. `extra` rights are ORed into the access mask
// of the open or create call (the system passes 0). Texts are UTF-16 and
// NUL-terminated; key paths, names and texts are not null unless said.
//
// Text values are REG_SZ written with their terminator. The bounded reads
// fill a caller buffer of kLRegTextSize (260) characters: at most 259
// characters and the terminator.
#include <cstdint>

#include "foundation/LString.h"
#include "winplat/registry.h"
#include "winplat/types.h"

// The size of the bounded readers' buffers, in characters.
constexpr int kLRegTextSize = 260;

// The text's length in bytes without its terminator (characters times 2).
uint64_t LWideByteSize(const WCHAR* text);

// Creates root\keyPath and any missing parents (KEY_SET_VALUE | extra) and
// writes text as REG_SZ of (length + 1) * 2 bytes.
void LRegSetString(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra, const WCHAR* text);

// Reads a value of up to 520 bytes as text into buffer[260], whatever its
// type: the byte count / 2 characters, cut to 259, then a terminator (so 260
// characters stored without terminator read as their first 259). A missing
// key or value, or a value longer than 520 bytes (259 characters and the
// terminator), gives a copy of defaultText (null: "", cut to 259) and false.
bool LRegGetString(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra, const WCHAR* defaultText,
                   WCHAR* buffer);
bool LRegGetString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer);

// Reads a text value of any length into value, up to its first NUL; true.
// When the key or value is missing, the value changed size while it was
// read, or the room cannot be had, value becomes defaultText (null: "")
// and the answer is false.
bool LRegGetLString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* defaultText, LString& value);

// Reads a REG_DWORD of exactly 4 bytes into value; true. Anything else (a
// missing value, another type, another size) sets value to defaultValue and
// answers false.
bool LRegGetDword(HKEY root, const WCHAR* keyPath, const WCHAR* name, int32_t defaultValue, int32_t& value);

// Whether root\keyPath opens for KEY_QUERY_VALUE | extra.
bool LRegKeyExists(HKEY root, const WCHAR* keyPath, REGSAM extra);

// Whether the value exists, of any type and length: root\keyPath opens for
// KEY_QUERY_VALUE and the value's size can be queried.
bool LRegValueExists(HKEY root, const WCHAR* keyPath, const WCHAR* name);

// Whether the text value (of any length; "" when missing) contains text,
// letter case counting. An empty text is found in any value.
bool LRegValueContains(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text);

// Deletes the value; only when it does not exist, its enciphered companion
// ("_" + name) instead. At most one of the two goes.
void LRegDeleteValue(HKEY root, const WCHAR* keyPath, const WCHAR* name, REGSAM extra);

// Deletes root\keyPath with all its subkeys and values; an empty key path
// does nothing (a hive is never deleted).
void LRegDeleteTree(HKEY root, const WCHAR* keyPath);
// Deletes root\keyPath when it holds neither subkeys nor values; true when
// it was deleted (false for an empty key path, a missing key or one with
// contents).
bool LRegDeleteEmptyKey(HKEY root, const WCHAR* keyPath);

// Deletion in the 64-bit view through RegDeleteKeyExW, looked up in
// advapi32.dll at run time; nothing happens when it is missing or the key
// does not open with KEY_ALL_ACCESS | KEY_WOW64_64KEY. LRegDeleteKey64
// deletes only a key without subkeys; LRegDeleteKeyTree64 deletes its
// subkeys first, depth first, and answers whether the key itself went.
void LRegDeleteKey64(HKEY root, const WCHAR* keyPath);
bool LRegDeleteKeyTree64(HKEY root, const WCHAR* keyPath);

// Appends " " and text to the value's text (of any length; a missing value
// counts as "", so the result begins with a space) and writes the whole as
// with LRegSetMultiString. A value that exists but cannot be read is left
// alone.
void LRegAppendString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text);

// Creates the key and writes text as a REG_MULTI_SZ list of one string: the
// text, its terminator and the list's closing terminator ((length + 2) * 2
// bytes).
void LRegSetMultiString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text);

// The enciphered companion's name, "_" + name, into companion[260]. False
// (companion "") when the name is longer than 258 characters: its companion
// would be cut into the name of another value, so such a value has none.
bool LRegCompanionName(const WCHAR* name, WCHAR* companion);

// Writes text enciphered (LRegistryCipher) under the companion name; when
// there is no cipher, no companion name or the enciphered write fails,
// writes it in plain with LRegSetString under the name itself. Neither form
// deletes the other.
void LRegSetEncipheredString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* text);
// Reads the enciphered companion into buffer[260] (true); failing that, the
// plain value with LRegGetString (its default and answer).
bool LRegGetEncipheredString(HKEY root, const WCHAR* keyPath, const WCHAR* name, const WCHAR* defaultText,
                             WCHAR* buffer);
