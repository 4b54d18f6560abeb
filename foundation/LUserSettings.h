#pragma once
// LUserSettings: the current user's settings, under
// HKEY_CURRENT_USER\Software\Wendrak Software\ZizudeDEZ\<section>, with the
// operations of LHiveSettings (every call opens and closes its key; no
// registry error reaches the caller; buffers hold 260 characters). The
// plug-ins hand a job's settings over through the section "Settings".
#include "foundation/LHiveSettings.h"
#include "foundation/LSettingsHive.h"
#include "winplat/types.h"

class LUserSettings : public LHiveSettings<LUserSettings>
{
public:
    // The sections of HKEY_CURRENT_USER.
    static LSettingsHive Hive();

    // ReadString under another name.
    static WCHAR* ReadStringValue(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                  WCHAR* buffer);

    // GetString and SetString under HKEY_CURRENT_USER\Software\Microsoft\<subpath>,
    // the operating system's own per-user settings.
    static void GetWindowsString(const WCHAR* subpath, const WCHAR* name, const WCHAR* defaultText,
                                 WCHAR* buffer);
    static void SetWindowsString(const WCHAR* subpath, const WCHAR* name, const WCHAR* text);
};
