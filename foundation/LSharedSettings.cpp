#include "foundation/LSharedSettings.h"

#include "foundation/LRegKey.h"
#include "foundation/LSettingsHive.h"
#include "foundation/LSettingsText.h"
#include "winplat/registry.h"

namespace {

// Made for each call: a module-wide object would not be ready for callers
// that run before the module's static constructors.
LSettingsHive Shared() { return LSettingsHive(HKEY_LOCAL_MACHINE); }

constexpr const WCHAR* kTestSection = u"Settings";
constexpr const WCHAR* kTestName = u"TestAdmin";

// Writes value as TestWriteAccess's probe; true when the registry took it.
bool WriteProbe(int32_t value)
{
    WCHAR path[kLRegTextSize];
    WCHAR text[kLRegTextSize];
    LGetSettingsKeyPath(path, kTestSection);
    DWORD bytes = static_cast<DWORD>((LFormatInt(text, value) + 1) * sizeof(WCHAR));
    LRegKey key;
    return key.Create(HKEY_LOCAL_MACHINE, path, KEY_SET_VALUE) == ERROR_SUCCESS &&
           RegSetValueExW(key.Get(), kTestName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) ==
               ERROR_SUCCESS;
}

}  // namespace

void LSharedSettings::GetString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, WCHAR* buffer)
{
    Shared().GetString(section, name, defaultText, buffer);
}

void LSharedSettings::GetLString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText, LString& value)
{
    Shared().GetLString(section, name, defaultText, value);
}

bool LSharedSettings::SectionExists(const WCHAR* section) { return Shared().SectionExists(section); }

bool LSharedSettings::ValueExists(const WCHAR* section, const WCHAR* name)
{
    return Shared().ValueExists(section, name);
}

void LSharedSettings::SetString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
{
    Shared().SetString(section, name, text);
}

void LSharedSettings::SetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* text)
{
    Shared().SetEncipheredString(section, name, text);
}

void LSharedSettings::GetEncipheredString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                          WCHAR* buffer)
{
    Shared().GetEncipheredString(section, name, defaultText, buffer);
}

void LSharedSettings::DeleteValue(const WCHAR* section, const WCHAR* name) { Shared().DeleteValue(section, name); }

void LSharedSettings::DeleteSection(const WCHAR* section) { Shared().DeleteSection(section); }

WCHAR* LSharedSettings::ReadString(const WCHAR* section, const WCHAR* name, const WCHAR* defaultText,
                                   WCHAR* buffer)
{
    Shared().GetString(section, name, defaultText, buffer);
    return buffer;
}

int32_t LSharedSettings::ReadInt(const WCHAR* section, const WCHAR* name, int32_t defaultValue)
{
    return Shared().ReadInt(section, name, defaultValue);
}

void LSharedSettings::WriteInt(const WCHAR* section, const WCHAR* name, int32_t value)
{
    Shared().WriteInt(section, name, value);
}

void LSharedSettings::WriteBool(const WCHAR* section, const WCHAR* name, bool value)
{
    Shared().WriteBool(section, name, value);
}

bool LSharedSettings::TestWriteAccess()
{
    // The write's own outcome counts: a TestAdmin of 1 that an earlier
    // process left would otherwise read back for one that cannot write.
    bool written = WriteProbe(1);
    bool readBack = Shared().ReadInt(kTestSection, kTestName, 0) == 1;
    Shared().DeleteValue(kTestSection, kTestName);
    return written && readBack;
}
