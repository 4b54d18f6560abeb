#pragma once
// LHiveSettings<Settings>: the operations that LUserSettings and
// LSharedSettings both offer, as static members, each the LSettingsHive
// operation of the same name (see there for the contracts) on the hive that
// Settings::Hive() answers. Hive() makes that object for each call, so that
// callers that run before the module's static constructors find it ready.
#include <cstdint>

#include "foundation/LSettingsHive.h"
#include "foundation/LString.h"
#include "winplat/types.h"

template <typename Settings>
class LHiveSettings
{
public:
    LHiveSettings() = delete;

    static void GetString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer)
    {
        Settings::Hive().GetString(section, name, defaultText, buffer);
    }
    static void GetLString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, LString& value)
    {
        Settings::Hive().GetLString(section, name, defaultText, value);
    }
    static bool SectionExists(const WCHAR* section) { return Settings::Hive().SectionExists(section); }
    static bool ValueExists(const WCHAR* section, const WCHAR* name)
    {
        return Settings::Hive().ValueExists(section, name);
    }
    static void SetString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
    {
        Settings::Hive().SetString(section, name, text);
    }
    static void SetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
    {
        Settings::Hive().SetEncipheredString(section, name, text);
    }
    static void GetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                    WCHAR* buffer)
    {
        Settings::Hive().GetEncipheredString(section, name, defaultText, buffer);
    }
    static void DeleteValue(const WCHAR* section, const WCHAR* name) { Settings::Hive().DeleteValue(section, name); }
    static void DeleteSection(const WCHAR* section) { Settings::Hive().DeleteSection(section); }

    // GetString, answering the buffer.
    static WCHAR* ReadString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer)
    {
        Settings::Hive().GetString(section, name, defaultText, buffer);
        return buffer;
    }
    // GetString with the default "".
    static void GetStringOrEmpty(const WCHAR* section, const WCHAR* name, WCHAR* buffer)
    {
        Settings::Hive().GetString(section, name, u"", buffer);
    }
    // SetString.
    static void WriteString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
    {
        Settings::Hive().SetString(section, name, text);
    }
    static int32_t ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue)
    {
        return Settings::Hive().ReadInt(section, name, defaultValue);
    }
    static void WriteInt(const WCHAR* section, const WCHAR* name, int32_t value)
    {
        Settings::Hive().WriteInt(section, name, value);
    }
    static bool ReadBool(const WCHAR* section, const WCHAR* name, bool defaultValue)
    {
        return Settings::Hive().ReadBool(section, name, defaultValue);
    }
    static void WriteBool(const WCHAR* section, const WCHAR* name, bool value)
    {
        Settings::Hive().WriteBool(section, name, value);
    }
};
