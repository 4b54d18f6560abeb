#include "foundation/LSharedSettings.h"

#include "foundation/LRegKey.h"
#include "foundation/LSettingsText.h"
#include "winplat/registry.h"

namespace {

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

LSettingsHive LSharedSettings::Hive() { return LSettingsHive(HKEY_LOCAL_MACHINE); }

bool LSharedSettings::TestWriteAccess()
{
    // The write's own outcome counts: a TestAdmin of 1 that an earlier
    // process left would otherwise read back for one that cannot write.
    bool written = WriteProbe(1);
    bool readBack = Hive().ReadInt(kTestSection, kTestName, 0) == 1;
    Hive().DeleteValue(kTestSection, kTestName);
    return written && readBack;
}
