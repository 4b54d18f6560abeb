#pragma once
// LUserSettings: the current user's settings, under
// HKEY_CURRENT_USER\Software\Wendrak Software\ZizudeDEZ\<section>, as
// LSettingsHive describes them (every call opens and closes its key; no
// registry error reaches the caller; buffers hold 260 characters). The
// plug-ins hand a job's settings over through the section "Settings".
#include <cstdint>

#include "foundation/LString.h"
#include "winplat/types.h"

class LUserSettings
{
public:
    LUserSettings() = delete;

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

    // GetString, answering the buffer. ReadStringValue is the same call.
    static WCHAR* ReadString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer);
    static WCHAR* ReadStringValue(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                  WCHAR* buffer);
    // GetString with the default "".
    static void GetStringOrEmpty(const WCHAR* section, const WCHAR* name, WCHAR* buffer);
    // SetString.
    static void WriteString(const WCHAR* section, const WCHAR* name, const WCHAR* text);
    static int32_t ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue);
    static void WriteInt(const WCHAR* section, const WCHAR* name, int32_t value);
    static bool ReadBool(const WCHAR* section, const WCHAR* name, bool defaultValue);
    static void WriteBool(const WCHAR* section, const WCHAR* name, bool value);

    // GetString and SetString under HKEY_CURRENT_USER\Software\Microsoft\<subpath>,
    // the operating system's own per-user settings.
    static void GetWindowsString(const WCHAR* subpath, const WCHAR* name, const WCHAR* defaultText,
                                 WCHAR* buffer);
    static void SetWindowsString(const WCHAR* subpath, const WCHAR* name, const WCHAR* text);
};
