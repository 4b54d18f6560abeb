#pragma once
// LSharedSettings: the machine-wide settings, under
// HKEY_LOCAL_MACHINE\Software\Wendrak Software\ZizudeDEZ\<section>, as
// LSettingsHive describes them (every call opens and closes its key; no
// registry error reaches the caller; buffers hold 260 characters). A
// standard user may read them; writes of a process without the right change
// nothing, which TestWriteAccess finds out beforehand.
#include <cstdint>

#include "foundation/LString.h"
#include "winplat/types.h"

class LSharedSettings
{
public:
    LSharedSettings() = delete;

    static void GetString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer);
    static void GetLString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, LString& value);
    static bool SectionExists(const WCHAR* section);
    static bool ValueExists(const WCHAR* section, const WCHAR* name);
    static void SetString(const WCHAR* section, const WCHAR* name, const WCHAR* text);
    static void SetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* text);
    static void GetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                    WCHAR* buffer);
    static void DeleteValue(const WCHAR* section, const WCHAR* name);
    static void DeleteSection(const WCHAR* section);

    // GetString, answering the buffer.
    static WCHAR* ReadString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer);
    static int32_t ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue);
    static void WriteInt(const WCHAR* section, const WCHAR* name, int32_t value);
    static void WriteBool(const WCHAR* section, const WCHAR* name, bool value);

    // Whether this process may write the machine-wide settings: writes
    // "1" as TestAdmin in the section "Settings", reads it back and deletes
    // it. True only when the write itself succeeded and read back as 1, so a
    // TestAdmin left behind earlier does not answer for a process that
    // cannot write. Leaves no TestAdmin behind when the write succeeded.
    static bool TestWriteAccess();
};
