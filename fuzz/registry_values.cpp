// A settings value as another hand left it in the registry: any type and any
// bytes, plain or as the enciphered companion ("_" + name), read back through
// every reader the plug-ins use for a job's settings. Each bounded read must
// end inside its 260-character buffer, whatever the value's size and
// terminator say.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/LRegistry.h"
#include "foundation/LSettingsKeys.h"
#include "foundation/LString.h"
#include "foundation/LUserSettings.h"
#include "ui_plugin/OemOptionsPage.h"
#include "winplat/winplat.h"

namespace {

constexpr const WCHAR* kSection = u"Settings";
constexpr const WCHAR* kName = u"FileName";
constexpr const WCHAR* kCompanion = u"_FileName";

// The platform's root in a folder of the process's own, set before the
// first registry call.
void UseOwnRoot()
{
    static const bool made = [] {
        char name[] = "/tmp/vellum-fuzz-registry-XXXXXX";
        const std::string folder = mkdtemp(name) ? name : "/tmp";
        setenv("WINPLAT_ROOT", folder.c_str(), 1);
        return true;
    }();
    (void)made;
}

// Whether the buffer holds a terminator within its 260 characters.
void CheckBounded(const WCHAR* buffer)
{
    for (int i = 0; i < kLRegTextSize; ++i)
        if (buffer[i] == 0)
            return;
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    UseOwnRoot();
    static const DWORD kTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_NONE};
    const DWORD type = kTypes[data[0] % 6];
    const bool enciphered = data[0] & 0x80;
    ++data;
    --size;

    WCHAR path[kLRegTextSize];
    if (!LGetSettingsKeyPath(path, kSection))
        return 0;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 0;
    RegDeleteValueW(key, kName);
    RegDeleteValueW(key, kCompanion);
    RegSetValueExW(key, enciphered ? kCompanion : kName, 0, type, size ? data : nullptr, static_cast<DWORD>(size));

    WCHAR buffer[kLRegTextSize];
    LUserSettings::GetString(kSection, kName, u"default", buffer);
    CheckBounded(buffer);
    LUserSettings::GetEncipheredString(kSection, kName, u"default", buffer);
    CheckBounded(buffer);
    LString whole;
    LUserSettings::GetLString(kSection, kName, u"default", whole);
    LUserSettings::ReadInt(kSection, kName, 7);
    LUserSettings::ReadBool(kSection, kName, true);
    LUserSettings::ValueExists(kSection, kName);
    int32_t number = 0;
    LRegGetDword(HKEY_CURRENT_USER, path, kName, 7, number);
    LRegValueContains(HKEY_CURRENT_USER, path, kName, u"pdf");
    if (OemReadSettingsText(key, kName, buffer))
        CheckBounded(buffer);
    RegCloseKey(key);
    return 0;
}
