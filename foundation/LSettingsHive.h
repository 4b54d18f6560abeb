#pragma once
// LSettingsHive: the settings store's operations on the section keys of one
// hive (HKEY_CURRENT_USER for LUserSettings, HKEY_LOCAL_MACHINE for
// LSharedSettings). A section is addressed by its name, which the hive's key
// builder turns into a key path (LSettingsKeys.h); a name it refuses (empty,
// or too long for the 260-character path) addresses no key.
//
// Every operation opens, uses and closes its key; nothing is cached, so any
// thread or process may call at once and each sees the others' writes
// straight away (the last writer of a value wins). No registry error
// reaches the caller: reads give their default, writes and deletions that
// cannot be done change nothing (HKEY_LOCAL_MACHINE for a standard user).
//
// Texts are UTF-16 and NUL-terminated; a null default reads as "". The
// bounded reads fill buffer[kLRegTextSize] (260): at most 259 characters and
// the terminator.
#include <cstdint>

#include "foundation/LRegistry.h"
#include "foundation/LSettingsKeys.h"
#include "foundation/LString.h"
#include "winplat/types.h"

class LSettingsHive
{
public:
    typedef bool (*KeyPathBuilder)(WCHAR* path, const WCHAR* section);

    explicit LSettingsHive(HKEY root, KeyPathBuilder build = LGetSettingsKeyPath) : root_(root), build_(build) {}

    // The value read as text whatever its type (LRegGetString); a missing
    // value, or one longer than 259 characters and its terminator, gives the
    // default. A stored text without terminator is cut at its length.
    void GetString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer) const;
    // The whole text of any length, up to its first NUL; the default when
    // it is missing.
    void GetLString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, LString& value) const;
    // The section key opens for KEY_QUERY_VALUE.
    bool SectionExists(const WCHAR* section) const;
    // The value exists, of any type and length.
    bool ValueExists(const WCHAR* section, const WCHAR* name) const;
    // Creates the section key if needed and writes the text as REG_SZ with
    // its terminator.
    void SetString(const WCHAR* section, const WCHAR* name, const WCHAR* text) const;
    // The text enciphered under the companion name "_" + name, or in plain
    // under the name when it cannot be enciphered (LRegSetEncipheredString).
    void SetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* text) const;
    // The enciphered companion, else the plain value, else the default.
    void GetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                             WCHAR* buffer) const;
    // Deletes the value; only when it does not exist, its enciphered
    // companion instead.
    void DeleteValue(const WCHAR* section, const WCHAR* name) const;
    // Deletes the section key with all its subkeys and values.
    void DeleteSection(const WCHAR* section) const;

    // The text as LStrToIntOr gives it: empty, missing or too long gives the
    // default, "-5" -5, "abc" 0, a number past the 32-bit range saturates.
    int32_t ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue) const;
    // Writes "%d".
    void WriteInt(const WCHAR* section, const WCHAR* name, int32_t value) const;
    // The text as LStrToBoolOr gives it: empty, missing or too long gives the
    // default, a first character '0' false, any other true.
    bool ReadBool(const WCHAR* section, const WCHAR* name, bool defaultValue) const;
    // Writes "1" or "0".
    void WriteBool(const WCHAR* section, const WCHAR* name, bool value) const;

private:
    // The section's key path into path; false, with a copy of the default
    // in buffer, when the section addresses no key.
    bool PathOrDefault(WCHAR* path, const WCHAR* section, const WCHAR* defaultText, WCHAR* buffer) const;

    HKEY root_;
    KeyPathBuilder build_;
};
