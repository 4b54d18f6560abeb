/*
 * Fixes LHiveSettings on HKEY_CURRENT_USER and adds string reads and writes under the operating
 * system's per-user key. Each of those calls builds a fresh LSettingsHive rooted at
 * LGetWindowsKeyPath, used for that one call.
 */
#include "foundation/LUserSettings.h"

#include "winplat/registry.h"

namespace {

LSettingsHive Windows() { return LSettingsHive(HKEY_CURRENT_USER, LGetWindowsKeyPath); }

}  // namespace

LSettingsHive LUserSettings::Hive() { return LSettingsHive(HKEY_CURRENT_USER); }

WCHAR* LUserSettings::ReadStringValue(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                      WCHAR* buffer)
{
    // A plain pass-through to the inherited ReadString.
    return ReadString(section, name, defaultText, buffer);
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
