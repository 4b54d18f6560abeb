#include "foundation/LUserSettings.h"

#include "foundation/LSettingsHive.h"
#include "winplat/registry.h"

namespace {

// Made for each call: a module-wide object would not be ready for callers
// that run before the module's static constructors.
LSettingsHive User() { return LSettingsHive(HKEY_CURRENT_USER); }
LSettingsHive Windows() { return LSettingsHive(HKEY_CURRENT_USER, LGetWindowsKeyPath); }

}  // namespace

void LUserSettings::GetString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer)
{
    User().GetString(section, name, defaultText, buffer);
}

void LUserSettings::GetLString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, LString& value)
{
    User().GetLString(section, name, defaultText, value);
}

bool LUserSettings::SectionExists(const WCHAR* section) { return User().SectionExists(section); }

bool LUserSettings::ValueExists(const WCHAR* section, const WCHAR* name) { return User().ValueExists(section, name); }

void LUserSettings::SetString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
{
    User().SetString(section, name, text);
}

void LUserSettings::SetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
{
    User().SetEncipheredString(section, name, text);
}

void LUserSettings::GetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                        WCHAR* buffer)
{
    User().GetEncipheredString(section, name, defaultText, buffer);
}

void LUserSettings::DeleteValue(const WCHAR* section, const WCHAR* name) { User().DeleteValue(section, name); }

void LUserSettings::DeleteSection(const WCHAR* section) { User().DeleteSection(section); }

WCHAR* LUserSettings::ReadString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer)
{
    User().GetString(section, name, defaultText, buffer);
    return buffer;
}

WCHAR* LUserSettings::ReadStringValue(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                      WCHAR* buffer)
{
    return ReadString(section, name, defaultText, buffer);
}

void LUserSettings::GetStringOrEmpty(const WCHAR* section, const WCHAR* name, WCHAR* buffer)
{
    User().GetString(section, name, u"", buffer);
}

void LUserSettings::WriteString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
{
    User().SetString(section, name, text);
}

int32_t LUserSettings::ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue)
{
    return User().ReadInt(section, name, defaultValue);
}

void LUserSettings::WriteInt(const WCHAR* section, const WCHAR* name, int32_t value)
{
    User().WriteInt(section, name, value);
}

bool LUserSettings::ReadBool(const WCHAR* section, const WCHAR* name, bool defaultValue)
{
    return User().ReadBool(section, name, defaultValue);
}

void LUserSettings::WriteBool(const WCHAR* section, const WCHAR* name, bool value)
{
    User().WriteBool(section, name, value);
}

void LUserSettings::GetWindowsString(const WCHAR* subpath, const WCHAR* name, const WCHAR* defaultText,
                                     WCHAR* buffer)
{
    Windows().GetString(subpath, name, defaultText, buffer);
}

void LUserSettings::SetWindowsString(const WCHAR* subpath, const WCHAR* name, const WCHAR* text)
{
    Windows().SetString(subpath, name, text);
}
